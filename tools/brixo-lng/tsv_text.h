#pragma once

// The readable form of the TSV dump (`dump --utf8`): the same lines and
// cells, but each cell is text (text_cells.h) rather than escaped bytes, so
// that "Café" reads as such in a terminal or a diff. The first line's first
// cell tells the list's encoding: "#" for a UTF-8 list, "#windows-1252" for
// one whose cells were converted from Windows-1252. Reading it back gives
// the same bytes.

#include "kevra/core/byte_sink.h"
#include "kevra/core/wordlist_file.h"
#include "tools/brixo-lng/list_rows.h"

#include <string>
#include <string_view>

namespace brixo::lng {

std::string wordListToTextTsv(const kevra::WordListContents& contents);
// The same for a word list read row by row (ListRows), written to `sink`
// in pieces.
void writeTextTsv(ListRows& list, kevra::ByteSink& sink);

// Throws CliError naming the line on a wrong cell count, a bad escape or
// text the encoding cannot hold.
kevra::WordListContents wordListFromTextTsv(std::string_view text);

} // namespace brixo::lng
