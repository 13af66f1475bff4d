#pragma once

// Scan sources: the texts between apostrophes in Pascal project and unit
// files become native strings unless a row bears exactly that text.
//
// On each line, an apostrophe opens a literal that runs to the next apostrophe
// on the line, or to the line's end when there is none; the walk goes on after
// the closing apostrophe. So a doubled apostrophe ends one literal and opens
// the next, comments are not recognised, and a literal never spans lines.
// Empty literals give nothing.
//
// The window's steps: the user picks one or more files (cancel: nothing
// happens); then, for each file in the dialog's order,
//   list.appendRows(scanner.scanFile(path));
// An IoError ends the command and is shown; rows of the files before stay and
// no later file is read. The scan takes NO undo snapshot and does NOT set
// Modified.

#include "editor/document/text_index.h"
#include "editor/document/text_lines.h"
#include "editor/document/word_list.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

// The non-empty literals of one line, in order.
std::vector<std::string> pascalLiterals(std::string_view line);

class SourceScanner {
public:
    // Knows the list's native strings as they are now; the scanner keeps its
    // own reference to them, so later edits of the list do not disturb it.
    // It keeps a copy of every text it scanned until it is destroyed.
    explicit SourceScanner(const WordList& list);

    // The literals of the text that neither the list nor an earlier scan by
    // this scanner holds, in order of appearance.
    std::vector<std::string> scanText(std::string_view bytes, LineEnds ends = LineEnds::CarriageReturn);

    // scanText of a file's contents. Throws kevra::IoError.
    std::vector<std::string> scanFile(const std::string& path, LineEnds ends = LineEnds::CarriageReturn);

private:
    TState snapshot_;                    // keeps the viewed rows alive
    std::deque<std::string> sources_;    // keeps the viewed literals alive
    TextIndex<ExactText> present_;
};

} // namespace brixo
