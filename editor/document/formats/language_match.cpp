#include "editor/document/formats/language_match.h"
#include "editor/document/formats/language_code.h"

#include "kevra/core/io_error.h"

#include <algorithm>

namespace brixo::formats {

namespace {

char foldAtoZ(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameFolded(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return foldAtoZ(x) == foldAtoZ(y); });
}

int findNamed(const std::vector<std::string>& names, std::string_view name)
{
    if (name.empty())
        return -1;
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == name)
            return static_cast<int>(k);
    for (size_t k = 0; k < names.size(); ++k)
        if (sameFolded(names[k], name))
            return static_cast<int>(k);
    return -1;
}

std::string_view primary(std::string_view tag)
{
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

int matchLanguage(const FileLanguage& file, const std::vector<std::string>& listNames)
{
    // A name first: a list's own name, or a tag a list has as its name.
    if (const int k = findNamed(listNames, file.name.empty() ? file.tag : file.name); k >= 0)
        return k;
    const std::string tag = tagOf(file);
    if (tag.empty())
        return -1;
    std::vector<std::string> tags;
    for (const auto& name : listNames)
        tags.push_back(languageTag(name));
    for (size_t k = 0; k < tags.size(); ++k)
        if (tags[k] == tag)
            return static_cast<int>(k);
    int only = -1;
    for (size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].empty() || primary(tags[k]) != primary(tag))
            continue;
        if (only >= 0)
            return -1;
        only = static_cast<int>(k);
    }
    return only;
}

LanguagePlaces placeLanguages(const std::vector<FileLanguage>& file, const std::vector<std::string>& listNames,
                              const std::optional<std::string>& chosen)
{
    std::vector<FileLanguage> languages = file;
    if (chosen) {
        for (size_t i = 1; i < languages.size(); ++i)
            if (languages[i] != languages[0])
                throw kevra::IoError("the file holds several languages; --language names one");
        for (auto& language : languages)
            language = {*chosen, {}};
    }
    LanguagePlaces places;
    std::vector<std::string> names = listNames; // and those added, which later ones may match
    for (const auto& language : languages) {
        if (!language.named()) {
            if (listNames.size() != 1)
                throw kevra::IoError("the file names no language (no Language:, X-Language: or target-language): "
                                     "give --language NAME");
            places.columns.push_back(0);
            continue;
        }
        int k = matchLanguage(language, names);
        if (k < 0) {
            k = static_cast<int>(names.size());
            names.push_back(nameOfNew(language));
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
