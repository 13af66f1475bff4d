#pragma once

// Language names of word lists, the codes of PO files' "Language:" header
// (ll or ll_TT, as gettext takes them) and the BCP 47 tags of XLIFF (ll or
// ll-TT), by Qt's English names of languages and territories, which the
// build copies from Qt's locale data: one mapping for every format.

#include <string>
#include <string_view>

namespace brixo::formats {

// The code of a list's language name, compared without case and blanks
// around it: an English language name (GERMAN: de), one with its territory
// (PORTUGUESE (BRAZIL): pt_BR), a territory's adjective before the language
// (BRAZILIAN PORTUGUESE: pt_BR, where the adjective starts as the name of
// exactly one territory Qt has a locale of that language for), the name a
// language has in itself (Deutsch, Français, British English), or a code
// (de, pt-BR). Empty when Qt knows none of these.
std::string languageCode(std::string_view name);

// The BCP 47 tag of a list's language name, or of a tag or gettext code as
// a file gives it: GERMAN: de, BRAZILIAN PORTUGUESE: pt-BR, de_DE.UTF-8:
// de-DE, sr@latin: sr-Latn. Empty unless Qt knows the language.
std::string languageTag(std::string_view text);

// Whether `text` is written as a language tag or a gettext code (xx,
// de-DE, pt_BR, de_DE.UTF-8, sr@latin), whether Qt knows it or not.
bool looksLikeLanguageTag(std::string_view text);

// A list's name for a code: the English name in upper case (de: GERMAN,
// pt_BR: PORTUGUESE (BRAZIL)). Empty for a code Qt does not know.
std::string languageNameOfCode(std::string_view code);

} // namespace brixo::formats
