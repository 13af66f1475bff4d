/*
 * Applies a case folding limited to a-z to language names and to the duplicate test of native
 * strings, and reads or writes one row's translations over the ticked languages.
 */
#include "editor/document/document_rules.h"

#include "kevra/core/text.h"

#include <cstdint>

namespace brixo {

std::string upperCaseAz(std::string_view text)
{
    return kevra::foldAscii(text);
}

bool equalsIgnoringCaseAz(std::string_view a, std::string_view b)
{
    return kevra::equalFolded(a, b);
}

std::string languageNameFromInput(std::string_view typed) { return upperCaseAz(typed); }

bool languageNameTaken(const WordList& list, std::string_view name, int except)
{
    // The comparison is exact, so `name` should have been through languageNameFromInput first:
    // "german" does not match a stored "GERMAN".
    for (int i = 0; i < list.languageCount(); ++i)
        if (i != except && list.languageName(i) == name)
            return true;
    return false;
}

bool nativeStringExistsIgnoringCaseAz(const WordList& list, std::string_view text)
{
    return list.anyNative([text](std::string_view native) { return equalsIgnoringCaseAz(native, text); });
}

std::string translationToEdit(const WordList& list, int row, const std::vector<int>& tickedLanguages)
{
    std::string text;
    // Each pass replaces the text of the one before, so ticked languages {2, 5} give the
    // translation into 5.
    for (int k : tickedLanguages)
        text = list.translation(row, k);
    return text;
}

void translateRow(WordList& list, int row, const std::vector<int>& tickedLanguages, const std::string& text)
{
    for (int k : tickedLanguages)
        list.setTranslation(row, k, text);
}

} // namespace brixo
