#pragma once

// Pseudo-translation, for testing a program's layouts before the real
// translations exist: "Open file" becomes "[Öpéñ fíļé·····]". Letters get
// accents (where the list's encoding has them), the text grows by 30% plus
// two dots, and the brackets show where it was cut off. "&" and the key after
// it, placeholders (%s, %1, {0}, as the checks find them) and line breaks
// stay as they are, so the translated program still works.

#include "kevra/core/codepage.h"

#include <string>
#include <string_view>

namespace brixo {

// The pseudo-translation of `native`, in the same encoding; an empty text
// stays empty.
std::string pseudoTranslate(std::string_view native, kevra::TextEncoding encoding);

} // namespace brixo
