/*
 * Rewrites a list's names and cells in place, taking their bytes as Windows-1252. The caller must
 * know that they are: a list already in UTF-8 would be encoded twice. ASCII texts are the same in
 * both encodings and are skipped.
 */
#include "editor/document/utf8_conversion.h"

#include "editor/document/formats/list_text.h"

namespace brixo {

void convertToUtf8(WordList& words)
{
    constexpr auto from = kevra::TextEncoding::Windows1252;
    for (int i = 0; i < words.languageCount(); ++i)
        if (!kevra::isAscii(words.languageName(i)))
            words.setLanguageName(i, formats::cellToUtf8(words.languageName(i), from));
    for (int j = 0; j < words.rowCount(); ++j) {
        if (!kevra::isAscii(words.native(j)))
            words.setNative(j, formats::cellToUtf8(words.native(j), from));
        for (int k = 0; k < words.languageCount(); ++k)
            if (!kevra::isAscii(words.translation(j, k)))
                words.setTranslation(j, k, formats::cellToUtf8(words.translation(j, k), from));
    }
}

} // namespace brixo
