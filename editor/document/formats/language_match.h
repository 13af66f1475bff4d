#pragma once

// Where the languages of a foreign file go in a word list: one rule for PO,
// CSV and XLIFF, for brixo-lng and the editor. A file names a language by a
// tag (PO's Language: or X-Language:, XLIFF's target-language) or by a name
// (a CSV header, the note our XLIFF exports keep); a list's language has the
// tag of its name (language_code.h).

#include "editor/document/formats/import_counts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::formats {

// A value that is either: a tag when it is written as one (de, de_DE, sr@latin), else a name.
FileLanguage tagOrName(std::string_view value);

// The languages of a file read for an import (a CSV file gives names alone).
std::vector<FileLanguage> languagesOf(const ImportRead& read);

// The list's language (0 = the first) that `file` is: the same name (exactly,
// then a-z without case); else the same tag; else the same primary subtag
// (de-DE and de_DE are GERMAN) when only one of the list's languages has it.
// -1 when none. A file language without a tag has the tag of its name.
int matchLanguage(const FileLanguage& file, const std::vector<std::string>& listNames);

struct LanguagePlaces {
    // Per language of the file: the list's language it goes into (0 = the
    // first); listNames.size() and on are the ones added.
    std::vector<size_t> columns;
    std::vector<std::string> added; // the names of the added languages, in order
    std::vector<std::string> told;  // how each added one is told: "de-DE as GERMAN (GERMANY)", "KLINGONISH"
};

// Places the languages of a file in a list of `listNames` (all UTF-8):
// matched as above, else added under the file's name for it, else the English
// name of its tag (de-DE: GERMAN (GERMANY)), else the tag as given. `chosen`
// (--language: a name or a tag, matched the same way) stands for every
// language of the file. A language the file does not name is the list's
// only one. Throws kevra::IoError when the file names no language and the
// list has not exactly one, or when `chosen` is given for a file that holds
// several languages.
LanguagePlaces placeLanguages(const std::vector<FileLanguage>& file, const std::vector<std::string>& listNames,
                              const std::optional<std::string>& chosen);

} // namespace brixo::formats
