#pragma once

// Language names of word lists and the codes of PO files' "Language:"
// header (ll or ll_TT, as gettext takes them), by Qt's English names of
// languages and territories, which the build copies from Qt's locale data.

#include <string>
#include <string_view>
#include <vector>

namespace brixo::formats {

// The code of a list's language name, compared without case and blanks
// around it: an English language name (GERMAN: de), one with its territory
// (PORTUGUESE (BRAZIL): pt_BR), a territory's adjective before the language
// (BRAZILIAN PORTUGUESE: pt_BR, where the adjective starts as the name of
// exactly one territory Qt has a locale of that language for), the name a
// language has in itself (Deutsch, Français, British English), or a code
// (de, pt-BR). Empty when Qt knows none of these.
std::string languageCode(std::string_view name);

// A list's name for a code: the English name in upper case (de: GERMAN,
// pt_BR: PORTUGUESE (BRAZIL)). Empty for a code Qt does not know.
std::string languageNameOfCode(std::string_view code);

// The language a PO file's "Language:" value stands for in a list with
// `listNames` (UTF-8): the first of them with that code, else the name of
// the code, else the value itself (an older export wrote the list's name).
std::string poLanguageName(std::string_view value, const std::vector<std::string>& listNames);

} // namespace brixo::formats
