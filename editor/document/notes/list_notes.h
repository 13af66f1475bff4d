#pragma once

// Between a word list's rows, which carry their notes by slot, and a notes
// file's store, which names rows by native string and cells by language.

#include "editor/document/notes/notes_file.h"
#include "editor/document/word_list.h"

#include <cstddef>

namespace brixo {

// The list's notes as the file keeps them (no list hash yet), its texts
// written in the list's encoding. Notes of a deleted language's cells stay
// in the rows (an undo brings the language back) but are not written.
NotesStore collectNotes(const WordList& list);

// Gives the list's rows the notes of `store` (replacing any they had) and
// the list its languages' data. Returns how many notes found no place: an
// entry whose native string (or k-th occurrence of it) the list lacks, a
// cell's notes whose language it lacks. The list keeps that count
// (ListNotes::unmatched) for the next save, which drops them.
size_t applyNotes(WordList& list, NotesStore store);

} // namespace brixo
