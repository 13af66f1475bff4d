#pragma once

// The escapes both text forms of a cell share (tsv_format.h, text_cells.h):
// \\ \t \r \n for backslash, TAB, CR and LF and \xHH (lowercase) for any
// other byte that is not printable ASCII; and the lines-and-cells layout.

#include "kevra/core/wordlist_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace brixo::lng {

// One byte as the escaped forms write it: printable ASCII other than the
// backslash as itself, the rest escaped.
void appendEscapedByte(std::string& out, unsigned char b);

// Reads the escape starting at text[at] (a backslash), appends the byte it
// stands for and returns the index after it. Throws CliError("bad escape ...").
size_t readEscape(std::string_view text, size_t at, std::string& out);

std::vector<std::string_view> splitOn(std::string_view text, char separator);

// `mark`, then a TAB and each language name, LF; then one line per row of
// TAB-separated cells, a missing cell left empty. appendCell(out, bytes)
// writes one cell.
template <typename AppendCell>
void appendTsvLines(std::string& out, std::string_view mark, const kevra::WordListContents& contents,
                    const AppendCell& appendCell)
{
    out += mark;
    for (const auto& name : contents.languages) {
        out += '\t';
        appendCell(out, name);
    }
    out += '\n';
    const size_t cells = 1 + contents.languages.size();
    for (const auto& row : contents.rows) {
        for (size_t c = 0; c < cells; ++c) {
            if (c > 0)
                out += '\t';
            if (c < row.size())
                appendCell(out, row[c]);
        }
        out += '\n';
    }
}

} // namespace brixo::lng
