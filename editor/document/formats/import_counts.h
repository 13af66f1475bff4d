#pragma once

// What reading a foreign file (PO, CSV, XLIFF) for an import left out or
// changed, counted per kind, so that the tool and the editor can say so in
// one line and refuse when asked to (--strict).

#include "kevra/core/wordlist_file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::formats {

struct ImportCounts {
    size_t entries = 0;        // messages, records or units the file holds (a PO header not counted)
    size_t plural = 0;         // left out: plural forms
    size_t fuzzy = 0;          // left out: fuzzy (PO) or marked as needing review (XLIFF)
    size_t obsolete = 0;       // left out: obsolete "#~" entries
    size_t contextClashes = 0; // left out: another translation of a string told apart only by its context
    size_t inlineMarkup = 0;   // left out: XLIFF units with inline elements (placeholders, formatting)
    size_t emptyMsgid = 0;     // left out: a second msgid "" (PO), the header's, or one with a msgctxt
    size_t emptyNative = 0;    // imported as they are, counted: an empty native string (CSV, XLIFF)
    size_t nulBytes = 0;       // imported as they are, counted: a string with a NUL byte, which C strings cut short
    size_t languageNames = 0;  // language names that lost control characters (a TAB in "Language:")
    size_t repeated = 0;       // a string given again with another translation: the last one kept
    size_t repeatedSame = 0;   // a string given again with no other translation (msgfmt refuses the file)
    size_t strings = 0;        // the distinct strings imported (set by whoever folds them into a list)
    size_t added = 0;          // of those, the ones the list lacked
    std::vector<std::string> addedLanguages; // the file's languages the list lacked, as placeLanguages tells them

    size_t leftOut() const { return plural + fuzzy + obsolete + contextClashes + inlineMarkup + emptyMsgid; }
    // Whether the list will not hold the file's texts exactly as the file
    // has them, or holds texts a program may not expect (--strict refuses).
    bool anythingLeftOutOrChanged() const { return leftOut() + repeated + languageNames + emptyNative + nulBytes > 0; }
};

// "imported 1742 entries: 1615 strings (1615 new); left out 0 plural, 3 fuzzy,
// 12 obsolete, 28 context clashes", with the inline, empty msgid, repeated (with
// another translation, then with the same),
// empty native, NUL and language name counts added where there are any, and
// "; added language de-DE as GERMAN (GERMANY)" (ten at the most by name,
// then "and N more").
std::string importSummary(const ImportCounts& counts);

// A language name as a file gives it, without control characters (C0, DEL,
// C1) and the blanks they leave at its ends: a TAB in a PO "Language:" would
// otherwise become part of a column's name. Counts a name it changed.
std::string cleanLanguageName(std::string_view name, ImportCounts& counts);

// Whether a text read from a file holds a NUL byte.
inline bool holdsNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// A language as a foreign file names it: by a list's name for it (a CSV
// header, the note of our XLIFF exports), by a tag or gettext code (PO's
// Language:, XLIFF's target-language), both, or neither.
struct FileLanguage {
    std::string name; // or empty
    std::string tag;  // as given (de-DE, de_DE, sr@latin), or empty

    bool named() const { return !name.empty() || !tag.empty(); }
    friend bool operator==(const FileLanguage&, const FileLanguage&) = default;
};

// A foreign file as an import takes it: the table in UTF-8 (its languages
// as the file shows them: the name, else the tag), the counts, and a note
// ("line N: ...") for each entry left out or changed.
struct ImportRead {
    kevra::WordListContents table;
    std::vector<FileLanguage> languages; // per language of the table; none where names alone are given (CSV)
    ImportCounts counts;
    std::vector<std::string> notes;
};

} // namespace brixo::formats
