#pragma once

#include "editor/document/word_list.h"

#include "kevra/core/wordlist_file.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace brixo::lng {

// The languages (0 = the first) that --language NAME options pick, in the
// order given; every language when none is given. A name matches exactly, or
// else with a-z compared without case. Throws CliError for an unknown name.
std::vector<int> chooseLanguages(const WordList& list, const std::vector<std::string>& names,
                                 const std::string& fileName);

// The language (0 = the first) of that name, matched the same way; -1 when
// there is none.
int findLanguageNamed(const std::vector<std::string>& languages, const std::string& name);
int findLanguageNamed(const kevra::WordListContents& list, const std::string& name);

// findLanguageNamed over `languages` as they grow, by hash: an import of a
// file that names 100,000 languages looks each up at once.
class LanguageLookup {
public:
    explicit LanguageLookup(std::vector<std::string>& languages);
    int find(const std::string& name) const;
    // Appends `name` to the languages; its index.
    int add(const std::string& name);

private:
    std::vector<std::string>& languages_;
    std::unordered_map<std::string, int> exact_, folded_; // the first of each name
};

} // namespace brixo::lng
