/*
 * Decides which column of a word list each language of an imported file goes into. languagesOf
 * takes the file's languages from what a reader returned, and placeLanguages runs them in order
 * through a LanguageIndex built from the list's names, adding a language to the index and to its
 * result when nothing matches. Matching goes from strict to loose: name, name without case, tag,
 * then primary subtag. Tags come from languageTag, so list names and file values are compared in
 * one spelling.
 */
#include "editor/document/formats/language_match.h"
#include "editor/document/formats/language_code.h"

#include "kevra/core/io_error.h"

#include <algorithm>
#include <unordered_map>

namespace brixo::formats {

namespace {

char foldAtoZ(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view primary(std::string_view tag)
{
    // Without a '-' find gives npos and the whole tag is returned: de-DE gives de, and de stays
    // de. Only '-' is looked for, as languageTag writes no '_'.
    return tag.substr(0, tag.find('-'));
}

std::string tagOf(const FileLanguage& file)
{
    return languageTag(file.tag.empty() ? file.name : file.tag);
}

std::string nameOfNew(const FileLanguage& file)
{
    if (!file.name.empty())
        return file.name;
    const std::string name = languageNameOfCode(languageTag(file.tag));
    return name.empty() ? file.tag : name;
}

} // namespace

FileLanguage tagOrName(std::string_view value)
{
    // GERMAN is too long for a primary subtag (two or three letters) and becomes a name; a short
    // name such as LAO is stored as a tag, which match still compares with the list's names.
    if (looksLikeLanguageTag(value))
        return {{}, std::string(value)};
    return {std::string(value), {}};
}

std::vector<FileLanguage> languagesOf(const ImportRead& read)
{
    std::vector<FileLanguage> out;
    for (size_t k = 0; k < read.table.languages.size(); ++k)
        out.push_back(k < read.languages.size() ? read.languages[k] : FileLanguage{read.table.languages[k], {}});
    return out;
}

namespace {

// The list's languages by name, folded name, tag and primary subtag, so that
// a file naming many languages finds each at once. The first language of a
// name or tag wins, as a scan in order would find it.
class LanguageIndex {
public:
    explicit LanguageIndex(const std::vector<std::string>& names)
    {
        for (const auto& name : names)
            add(name);
    }

    void add(const std::string& name)
    {
        // Counted before an empty name is passed over, so that the numbers stay equal to the
        // positions in the list.
        const int k = count_++;
        if (name.empty())
            return;
        exact_.emplace(name, k);
        folded_.emplace(folded(name), k);
        const std::string tag = languageTag(name);
        if (tag.empty())
            return;
        tags_.emplace(tag, k);
        // A new pair starts as 0, 0. With GERMAN and GERMAN (AUSTRIA) in the list, de counts two,
        // so de-CH matches neither; with GERMAN alone it would go there.
        auto& [first, alike] = primaries_[std::string(primary(tag))];
        if (alike++ == 0)
            first = k;
    }

    int match(const FileLanguage& file) const
    {
        // A name first: a list's own name, or a tag a list has as its name.
        const std::string& name = file.name.empty() ? file.tag : file.name;
        if (!name.empty()) {
            if (auto at = exact_.find(name); at != exact_.end())
                return at->second;
            if (auto at = folded_.find(folded(name)); at != folded_.end())
                return at->second;
        }
        const std::string tag = tagOf(file);
        if (tag.empty())
            return -1;
        if (auto at = tags_.find(tag); at != tags_.end())
            return at->second;
        const auto at = primaries_.find(std::string(primary(tag)));
        return at != primaries_.end() && at->second.second == 1 ? at->second.first : -1;
    }

private:
    static std::string folded(std::string name)
    {
        for (char& c : name)
            c = foldAtoZ(c);
        return name;
    }

    int count_ = 0;
    std::unordered_map<std::string, int> exact_, folded_, tags_;
    std::unordered_map<std::string, std::pair<int, int>> primaries_; // the first with it, and how many
};

} // namespace

int matchLanguage(const FileLanguage& file, const std::vector<std::string>& listNames)
{
    return LanguageIndex(listNames).match(file);
}

LanguagePlaces placeLanguages(const std::vector<FileLanguage>& file, const std::vector<std::string>& listNames,
                              const std::optional<std::string>& chosen)
{
    std::vector<FileLanguage> languages = file;
    if (chosen) {
        for (size_t i = 1; i < languages.size(); ++i)
            if (languages[i] != languages[0])
                throw kevra::IoError("the file holds several languages; --language names one");
        // Given as a name, which match also tries as a tag, since tagOf falls back on the name.
        for (auto& language : languages)
            language = {*chosen, {}};
    }
    LanguagePlaces places;
    std::vector<std::string> names = listNames; // and those added, which later ones may match
    LanguageIndex index(names);
    for (const auto& language : languages) {
        if (!language.named()) {
            // Counts the list as it was given, without the languages added so far.
            if (listNames.size() != 1)
                throw kevra::IoError("the file names no language (no Language:, X-Language: or target-language): "
                                     "give --language NAME");
            places.columns.push_back(0);
            continue;
        }
        int k = index.match(language);
        if (k < 0) {
            // names and the index must grow together: the new place is names.size() before the
            // push, the same number that add gives it.
            k = static_cast<int>(names.size());
            names.push_back(nameOfNew(language));
            index.add(names.back());
            places.added.push_back(names.back());
            places.told.push_back(language.name.empty() && language.tag != names.back()
                                      ? language.tag + " as " + names.back()
                                      : names.back());
        }
        places.columns.push_back(static_cast<size_t>(k));
    }
    return places;
}

} // namespace brixo::formats
