#pragma once

// The escapes both text forms of a cell share (tsv_format.h, text_cells.h;
// see editor/document/cell_text.h), and the lines-and-cells layout.

#include "editor/document/cell_text.h"
#include "editor/document/formats/chunked_output.h"
#include "tools/brixo-lng/list_rows.h"

#include "kevra/core/byte_sink.h"
#include "kevra/core/wordlist_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::lng {

// The escapes live below the tool, shared with the notes file.
using brixo::appendEscapedByte;
using brixo::appendPut;
using brixo::EscapedBytes;
using brixo::kEscapedBytes;
using brixo::kMostEscapedBytes;
using brixo::kPutSlack;
using brixo::putEscapedByte;
#ifdef __SSE2__
using brixo::loadSixteen;
#endif

// brixo::readEscape, its failure as the tool's CliError("bad escape ...").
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

// The same lines for a word list read row by row, handed to `sink` about a
// megabyte at a time: a dump never holds its whole text. put(to, bytes)
// writes one cell at `to`, given room for kMostEscapedBytes per byte and
// kPutSlack, and returns its end.
template <typename PutCell>
void writeTsvLines(kevra::ByteSink& sink, std::string_view mark, ListRows& list, const PutCell& put)
{
    formats::ChunkedBytes out(sink);
    // The mark is written as it is: it needs no escape.
    size_t names = 0;
    for (const auto& name : list.languages())
        names += 1 + name.size() * kMostEscapedBytes;
    {
        char* to = out.room(mark.size() + names + 1 + kPutSlack);
        to = std::copy(mark.begin(), mark.end(), to);
        for (const auto& name : list.languages()) {
            *to++ = '\t';
            to = put(to, name);
        }
        *to++ = '\n';
        out.done(to);
    }
    const size_t cells = list.cellsPerRow();
    list.forEachRow([&](const std::string_view* row) {
        size_t most = cells + kPutSlack;
        for (size_t c = 0; c < cells; ++c)
            most += row[c].size() * kMostEscapedBytes;
        char* to = out.room(most);
        for (size_t c = 0; c < cells; ++c) {
            if (c > 0)
                *to++ = '\t';
            to = put(to, row[c]);
        }
        *to++ = '\n';
        out.done(to);
        out.itemEnded();
    });
    out.finish();
}

} // namespace brixo::lng
