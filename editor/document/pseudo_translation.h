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

class WordList;

// The pseudo-translation of `native`, in the same encoding; an empty text
// stays empty.
std::string pseudoTranslate(std::string_view native, kevra::TextEncoding encoding);

// Fills the language `name` with the pseudo-translation of every native
// string. The language is the one bearing exactly that name, else the first
// whose name matches with a-z compared without case; a list without it gets
// it appended. Returns the language (0 = the first).
int fillPseudoLanguage(WordList& list, const std::string& name, kevra::TextEncoding encoding);

} // namespace brixo
