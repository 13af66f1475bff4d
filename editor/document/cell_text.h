#pragma once

// Cells written as one line of text, and read back: the dump and the other
// text forms of brixo-lng, and the notes file beside a list, escape alike.
//
// Two forms share the escapes \\ \t \r \n for backslash, TAB, CR and LF and
// \xHH (lowercase) for a byte. The byte form (brixo-lng's TSV) escapes every
// byte that is not printable ASCII. The text form, for people, writes the
// cell in UTF-8 (a Windows-1252 cell converted) and escapes, as \xHH of the
// cell's own bytes, only the control characters (below 0x20, 0x7F,
// 0x80-0x9F), which a terminal or a diff would not show.

#include "kevra/core/codepage.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brixo {

// A bad escape, or text that cannot be a cell; what() says which.
class CellTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
// stands for and returns the index after it. Throws CellTextError("bad escape ...").
size_t readEscape(std::string_view text, size_t at, std::string& out);

// The text form of a cell.
std::string escapeCellText(std::string_view bytes, kevra::TextEncoding encoding);
// The same, appended to `out`.
void appendCellText(std::string& out, std::string_view bytes, kevra::TextEncoding encoding);
// The same, written at `to` (room for kMostEscapedBytes per byte and
// kPutSlack); returns the end.
char* putCellText(char* to, std::string_view bytes, kevra::TextEncoding encoding);
// The same for a cell known to be valid UTF-8 (a list whose encoding is UTF-8).
char* putUtf8CellText(char* to, std::string_view bytes);

// The inverse: \xHH is the byte HH of the cell, other text is converted to
// `encoding`. Throws CellTextError on a bad escape, text that is not UTF-8,
// or a character that Windows-1252 lacks.
std::string unescapeCellText(std::string_view text, kevra::TextEncoding encoding);

} // namespace brixo
