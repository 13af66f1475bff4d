#pragma once

#include "kevra/core/codepage.h"
#include "kevra/core/translation_table.h"

#include <QString>

#include <string>
#include <string_view>

namespace kevra {

// Bytes of a table or document shown as text, in its encoding.
QString decodeText(std::string_view bytes, TextEncoding encoding);

// Text stored as bytes in an encoding. A character that Windows-1252 lacks
// becomes "?"; `lossless`, when given, tells whether that happened.
std::string encodeText(const QString& text, TextEncoding encoding, bool* lossless = nullptr);

// The component's Translate: `text` from language `source` into `target`.
// A text that is empty once filtered gives an empty result; an unmatched one
// (or one the table's code page cannot hold) comes back exactly as given. A
// short text is encoded on the stack and a whole-text match decoded straight
// from the table's bytes, so a hit allocates only its result.
void translateText(const TranslationTable& table, const QString& text, int source, int target,
                   const TranslateOptions& options, QString& result);

} // namespace kevra
