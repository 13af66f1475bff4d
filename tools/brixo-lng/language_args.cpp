#include "tools/brixo-lng/language_args.h"

#include "tools/brixo-lng/cli.h"

#include <algorithm>

namespace brixo::lng {

namespace {

char foldAtoZ(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string folded(std::string name)
{
    for (char& c : name)
        c = foldAtoZ(c);
    return name;
}

bool sameFolded(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldAtoZ(x) == foldAtoZ(y); });
}

} // namespace

int findLanguageNamed(const std::vector<std::string>& languages, const std::string& name)
{
    for (size_t k = 0; k < languages.size(); ++k)
        if (languages[k] == name)
            return static_cast<int>(k);
    for (size_t k = 0; k < languages.size(); ++k)
        if (sameFolded(languages[k], name))
            return static_cast<int>(k);
    return -1;
}

int findLanguageNamed(const kevra::WordListContents& list, const std::string& name)
{
    return findLanguageNamed(list.languages, name);
}

LanguageLookup::LanguageLookup(std::vector<std::string>& languages) : languages_(languages)
{
    exact_.reserve(languages.size());
    folded_.reserve(languages.size());
    for (size_t k = 0; k < languages.size(); ++k) {
        exact_.emplace(languages[k], static_cast<int>(k));
        folded_.emplace(folded(languages[k]), static_cast<int>(k));
    }
}

int LanguageLookup::find(const std::string& name) const
{
    if (const auto at = exact_.find(name); at != exact_.end())
        return at->second;
    const auto at = folded_.find(folded(name));
    return at == folded_.end() ? -1 : at->second;
}

int LanguageLookup::add(const std::string& name)
{
    const int k = static_cast<int>(languages_.size());
    languages_.push_back(name);
    exact_.emplace(name, k);
    folded_.emplace(folded(name), k);
    return k;
}

std::vector<int> chooseLanguages(const WordList& list, const std::vector<std::string>& names,
                                 const std::string& fileName)
{
    std::vector<int> out;
    if (names.empty()) {
        for (int k = 0; k < list.languageCount(); ++k)
            out.push_back(k);
        return out;
    }
    for (const auto& name : names) {
        int found = list.findLanguage(name);
        for (int k = 0; found < 0 && k < list.languageCount(); ++k)
            if (sameFolded(list.languageName(k), name))
                found = k;
        if (found < 0)
            throw CliError("no language named '" + name + "' in " + fileName);
        if (std::find(out.begin(), out.end(), found) == out.end())
            out.push_back(found);
    }
    return out;
}

} // namespace brixo::lng
