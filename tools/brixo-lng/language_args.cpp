#include "tools/brixo-lng/language_args.h"

#include "tools/brixo-lng/cli.h"

#include <algorithm>

namespace brixo::lng {

namespace {

char foldAtoZ(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameFolded(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldAtoZ(x) == foldAtoZ(y); });
}

} // namespace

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
