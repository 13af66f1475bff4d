#pragma once

// How a restored state of the word list differs from the one on screen, in
// the terms the views take as notices: one language inserted or removed,
// languages renamed, one run of rows inserted or removed, rows changed in
// place. Each notice must hold on its own (the rows beside an inserted run
// are unchanged), so when no such short description fits, the views are
// rebuilt.
//
// Rows are compared by identity: the document and its undo snapshots share
// every row that was not edited, and an edit puts a new row object in the
// old one's place. So the comparison costs a pointer per row and reads no
// text.

#include <utility>
#include <vector>

namespace brixo {

class WordList;

struct DocumentChange {
    enum class Languages { Same, Inserted, Removed, Rebuilt };

    // Rebuilt: no short description; everything else below is then unused.
    Languages languages = Languages::Same;
    int language = -1;            // the inserted or removed language
    std::vector<int> renamed;     // languages whose names differ (same count)

    // Rows: either one run inserted or removed at rowsAt, every other row
    // as it was; or the same number of rows, some of them changed: runs
    // [first, last] of rows that differ (very scattered changes come as one
    // run from the first to the last).
    int rowsAt = 0;
    int rowsInserted = 0;
    int rowsRemoved = 0;
    std::vector<std::pair<int, int>> changedRows;

    bool rebuilt() const { return languages == Languages::Rebuilt; }
};

DocumentChange compareDocuments(const WordList& before, const WordList& after);

} // namespace brixo
