#pragma once

#include "kevra/core/codepage.h"

#include <QString>

#include <string>
#include <string_view>

namespace kevra {

// Bytes of a table or document shown as text, in its encoding.
QString decodeText(std::string_view bytes, TextEncoding encoding);

// Text stored as bytes in an encoding. A character that Windows-1252 lacks
// becomes "?"; `lossless`, when given, tells whether that happened.
std::string encodeText(const QString& text, TextEncoding encoding, bool* lossless = nullptr);

} // namespace kevra
