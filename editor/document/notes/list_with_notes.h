#pragma once

// A word list and its notes file, NAME.lng.notes beside it, opened and
// saved together: the one routine the editor and brixo-lng both use.
//
// The notes file names the list's bytes it was saved with (a hash), so a
// save killed between the list and its notes, or a list replaced behind our
// back, is told at the next open instead of giving a list another list's
// notes; the notes still apply to the rows whose native strings match.

#include "editor/document/word_list.h"

#include "kevra/core/io_error.h"

#include <cstddef>
#include <string>
#include <vector>

namespace brixo {

// Where a list's notes are kept: the list's path with ".notes" added.
std::string notesPathOf(const std::string& listPath);

// Notes files larger than this are not read.
inline constexpr size_t kMostNotesBytes = size_t(256) << 20;

struct ListWithNotes {
    WordList list;
    // What was wrong with the notes file, each line naming it (and the line
    // at fault). The list opens all the same.
    std::vector<std::string> problems;
};

// Reads the list (throws IoError as WordList::readFile) and its notes file.
// A missing notes file is no notes. A damaged one (another program's file,
// a binary or an oversized one, a line that is wrong) leaves the list
// without notes and is kept aside in a copy, NAME.lng.notes.damaged (or
// .damaged-2, ...), which the problem names; it is never changed.
ListWithNotes readListWithNotes(const std::string& path, size_t mostNotesBytes = kMostNotesBytes);

// A failure with the notes file after the list was saved; what() names the
// notes file.
class NotesIoError : public kevra::IoError {
public:
    using kevra::IoError::IoError;
};

struct SavedNotes {
    size_t dropped = 0; // notes that found no row when they were read, dropped now
    bool written = false;
    bool removed = false; // the list has no notes any more: its notes file is gone
};

// Writes the list, then its notes, holding the list's save lock for both
// (kevra/core/save_lock.h): none when it has no notes and had no
// notes file (a list nobody keeps notes for gets no new file); an existing
// notes file is rewritten, or removed when no notes are left. A file of
// that name that is not a notes file is first kept aside as a damaged one
// is. The list's count of unmatched notes is cleared. Throws IoError as
// kevra::writeFileAtomically; a failure with the notes is a NotesIoError
// (the list is then saved already).
SavedNotes saveListWithNotes(WordList& list, const std::string& path);

} // namespace brixo
