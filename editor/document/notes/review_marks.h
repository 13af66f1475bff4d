#pragma once

// The review marks of a list's cells as a whole: marking and confirming a
// selection, and counting, per language, what is done and what needs a look.
// The editor's commands and brixo-lng share them.

#include "editor/document/notes/row_notes.h"

#include <vector>

namespace brixo {

class WordList;

// Marks the cells of `rows` x `languages` (from 0) for review (a mark they
// have is replaced); returns how many changed.
int markForReview(WordList& list, const std::vector<int>& rows, const std::vector<int>& languages,
                  const ReviewMark& mark);
// Takes the marks off those cells; returns how many had one.
int confirmCells(WordList& list, const std::vector<int>& rows, const std::vector<int>& languages);

struct ReviewCounts {
    int translated = 0;  // a text, and no mark
    int needsReview = 0; // a text with a review mark
    int untranslated = 0;

    bool operator==(const ReviewCounts&) const = default;
};

// Per language (from 0), over the rows with a native string, as the
// progress counts them. A mark on an empty cell counts it untranslated.
std::vector<ReviewCounts> reviewCounts(const WordList& list);

} // namespace brixo
