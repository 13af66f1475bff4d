#pragma once

// The notes file beside a word list, NAME.lng.notes: the translator's notes
// (notes/row_notes.h) as UTF-8 text, one line per fact, so that `git diff`
// and a line merge read it well.
//
//   brixo-notes 1                      the format and its version
//   encoding<TAB>utf-8                 how the list's texts are written below
//   list<TAB>xxh3-128:HEX              the list's bytes the notes were saved with
//   language<TAB>NAME<TAB>tag<TAB>TAG  a language's own data
//   (an empty line)
//   NATIVE<TAB>K<TAB>row<TAB>note<TAB>TEXT
//   NATIVE<TAB>K<TAB>row<TAB>context<TAB>TEXT
//   NATIVE<TAB>K<TAB>row<TAB>previous<TAB>TEXT
//   NATIVE<TAB>K<TAB>row<TAB>obsolete
//   NATIVE<TAB>K<TAB>cell<TAB>LANGUAGE<TAB>review<TAB>REASON<TAB>PERCENT<TAB>FROM
//   NATIVE<TAB>K<TAB>cell<TAB>LANGUAGE<TAB>note<TAB>TEXT
//
// A row is named by its native string and K, which of the rows with that
// native string it is (1 the first): a list may hold a text twice. Texts are
// escaped as `brixo-lng dump --utf8` escapes cells (cell_text.h). The lines
// after the empty one are sorted by native string, K, kind and language, so
// that a save writes the same notes the same way.

#include "editor/document/notes/row_notes.h"

#include "kevra/core/codepage.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brixo {

// The notes of one row, named by text instead of by place.
struct NotesEntry {
    std::string native;
    uint32_t occurrence = 1; // the k-th row with this native string
    std::string note;
    std::vector<std::string> context;
    std::string previousNative;
    bool obsolete = false;
    std::vector<std::pair<std::string, CellNotes>> cells; // by language name

    bool operator==(const NotesEntry&) const = default;
};

// A notes file's contents.
struct NotesStore {
    kevra::TextEncoding encoding = kevra::TextEncoding::Utf8; // of the list's texts
    std::string listHash; // empty: not known
    std::map<std::string, LanguageNotes> languages;
    std::vector<NotesEntry> entries;

    bool empty() const { return languages.empty() && entries.empty(); }
    bool operator==(const NotesStore&) const = default;
};

// What is wrong with a notes file, and where: what() reads "FILE:LINE: what"
// ("FILE: what" when no line is to blame).
class NotesFileError : public std::runtime_error {
public:
    NotesFileError(const std::string& file, size_t line, const std::string& what);
    const std::string& file() const { return file_; }
    size_t line() const { return line_; } // from 1; 0: the file as a whole

private:
    std::string file_;
    size_t line_;
};

// The first line of every notes file of this version.
inline constexpr std::string_view kNotesHeader = "brixo-notes 1";

// The file's bytes. Entries are sorted on the way out, contexts too.
std::string writeNotesText(const NotesStore& store);
// The file read back; `fileName` is what errors name. Throws NotesFileError
// on anything that is not a notes file of this version, to the letter.
NotesStore readNotesText(std::string_view bytes, const std::string& fileName);

// The hash that names a list's bytes in the notes file.
std::string listBytesHash(std::string_view bytes);

} // namespace brixo
