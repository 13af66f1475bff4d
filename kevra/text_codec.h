#pragma once

#include "kevra/core/codepage.h"
#include "kevra/core/translation_table.h"

#include <QString>

#include <string>
#include <string_view>

namespace kevra {

// Bytes of a table or document shown as text, in its encoding.
QString decodeText(std::string_view bytes, TextEncoding encoding);
// The same into `text`, in the room it already has where that is enough.
void decodeTextInto(std::string_view bytes, TextEncoding encoding, QString& text);

// Text stored as bytes in an encoding. A character that Windows-1252 lacks
// becomes "?"; `lossless`, when given, tells whether that happened.
std::string encodeText(const QString& text, TextEncoding encoding, bool* lossless = nullptr);

// Text for the byte rules of a table whose code page lacks some of its
// characters: each such character becomes the byte SUB (0x1A, the mark for a
// character that cannot be shown) and is kept in `missing`, to be put back by
// decodeTextFillingGaps. False when the text holds SUB itself or is not valid
// UTF-16, as then the gaps could not be told apart.
bool encodeTextWithGaps(const QString& text, TextEncoding encoding, std::string& bytes, std::u32string& missing);

// Bytes decoded with the characters of `missing` back in the gaps, in order.
// False when the gaps no longer match them (a translation took one in or
// brought its own).
bool decodeTextFillingGaps(std::string_view bytes, TextEncoding encoding, const std::u32string& missing,
                           QString& text);

// The component's Translate: `text` from language `source` into `target`.
// A text that is empty once filtered gives an empty result; an unmatched one
// comes back exactly as given. A
// short text is encoded on the stack and a whole-text match decoded straight
// from the table's bytes into `result`, so a hit allocates nothing when
// `result` already has room (a string reused from lookup to lookup). In a
// Windows-1252 table, characters the code page lacks stand as gaps while the
// rest is looked up (encodeTextWithGaps). True when a native string matched.
bool translateText(const TranslationTable& table, const QString& text, int source, int target,
                   const TranslateOptions& options, QString& result);

// TranslationTable::prefetch for the text translateText() would look up; only
// plain ASCII texts (most of a user interface), which need no encoding.
void prefetchTranslation(const TranslationTable& table, const QString& text, int source, int target,
                         const TranslateOptions& options, bool texts);

} // namespace kevra
