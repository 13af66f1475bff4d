#pragma once

// Import strings: every line of a text file becomes a native string unless a
// row (one already in the list, or one added earlier by the same import)
// bears it with a-z counted as A-Z.
//
// The window's steps:
//   1. the user picks the file (cancel: nothing happens);
//   2. StoreUndo, before the file is opened, whatever it holds;
//   3. result = importTextFile(list, path)   (IoError: show it, end; the
//      snapshot stays, so Undo returns to the list as it was);
//   4. list.appendRows(result.rowsToAppend);
//   5. if result.lineRead, set Modified: once one line was read the list is
//      marked modified, even when every line was a duplicate; a file without
//      a line leaves Modified as it was.

#include "editor/document/text_lines.h"
#include "editor/document/word_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace brixo {

struct ImportResult {
    std::vector<std::string> rowsToAppend; // in file order
    bool lineRead = false;                 // the text held at least one line
    bool lineFeedsMissed = false;          // its lines end with LF alone, read as one (missesLineFeedEnds)
};

ImportResult importTextLines(const WordList& list, std::string_view bytes,
                             LineEnds ends = LineEnds::CarriageReturn);

// Reads the whole file first, so a read error adds nothing.
ImportResult importTextFile(const WordList& list, const std::string& path,
                            LineEnds ends = LineEnds::CarriageReturn);

} // namespace brixo
