#pragma once

// The escapes both text forms of a cell share (tsv_format.h, text_cells.h):
// \\ \t \r \n for backslash, TAB, CR and LF and \xHH (lowercase) for any
// other byte that is not printable ASCII; and the lines-and-cells layout.

#include "editor/document/formats/chunked_output.h"
#include "tools/brixo-lng/list_rows.h"

#include "kevra/core/byte_sink.h"
#include "kevra/core/wordlist_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brixo::lng {

// The most bytes one byte of a cell becomes in either escaped form (\xHH).
constexpr size_t kMostEscapedBytes = 4;
// What a writer of escaped cells (put, below) may write past the end it
// returns, sixteen bytes at a time: room given to it has this much more.
constexpr size_t kPutSlack = 64;

// Sixteen bytes from `p` on, of which `left` are there to read: the rest
// filled with blanks so that a step over sixteen never reads past a cell
// at the end of its buffer.
#ifdef __SSE2__
inline __m128i loadSixteen(const char* p, size_t left)
{
    if (left >= 16)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    char block[16];
    std::memset(block, ' ', sizeof block);
    std::memcpy(block, p, left);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
}
#endif

// Each byte as the escaped forms write it: printable ASCII other than the
// backslash as itself, the rest escaped.
struct EscapedBytes {
    char forms[256][kMostEscapedBytes];
    unsigned char lengths[256];
    EscapedBytes();
};
extern const EscapedBytes kEscapedBytes;

// One byte, written at `to`, which has room for kMostEscapedBytes; returns
// where the next byte goes.
inline char* putEscapedByte(char* to, unsigned char b)
{
    std::memcpy(to, kEscapedBytes.forms[b], kMostEscapedBytes); // one move; what is past the form is written over
    return to + kEscapedBytes.lengths[b];
}
void appendEscapedByte(std::string& out, unsigned char b);

// Appends what put(to, bytes) writes, given room for kMostEscapedBytes per
// byte and kPutSlack.
template <typename Put>
void appendPut(std::string& out, std::string_view bytes, const Put& put)
{
    const size_t old = out.size();
    out.resize(old + bytes.size() * kMostEscapedBytes + kPutSlack);
    out.resize(static_cast<size_t>(put(out.data() + old, bytes) - out.data()));
}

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
