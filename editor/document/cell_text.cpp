/*
 * Turns the raw bytes of a cell into UTF-8 text for display or editing, and back. Going out,
 * control characters, backslashes and bytes that don't decode become backslash escapes, by way of
 * a table with one form per byte value; valid UTF-8 takes a fast path, and everything else goes a
 * character at a time. Coming back, runs without a backslash are converted to the cell's encoding
 * while escapes put their bytes in directly, so bytes that were escaped return unchanged. Text
 * that can't be converted throws CellTextError.
 */
#include "editor/document/cell_text.h"

#include "editor/document/formats/list_text.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace brixo {


namespace {

// Takes both letter cases, though the table writes lowercase digits; -1 marks a character that is
// no hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

EscapedBytes::EscapedBytes()
{
    static const char digits[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
        const auto set = [&](std::initializer_list<char> chars) {
            std::copy(chars.begin(), chars.end(), forms[b]);
            lengths[b] = static_cast<unsigned char>(chars.size());
        };
        // The continue in each case goes on to the next byte of the outer loop, past the general
        // rule below, which would let the backslash through bare.
        switch (b) {
        case '\\': set({'\\', '\\'}); continue;
        case '\t': set({'\\', 't'}); continue;
        case '\r': set({'\\', 'r'}); continue;
        case '\n': set({'\\', 'n'}); continue;
        }
        // Bytes from 0x80 up get a hex form too, so callers must decide first whether such a byte
        // is part of a readable character. Byte 0x1B gives \x1b: digits[1], then digits[11].
        if (b >= 0x20 && b < 0x7F)
            set({static_cast<char>(b)});
        else
            set({'\\', 'x', digits[b >> 4], digits[b & 15]});
    }
}

const EscapedBytes kEscapedBytes;

void appendEscapedByte(std::string& out, unsigned char b)
{
    out.append(kEscapedBytes.forms[b], kEscapedBytes.lengths[b]);
}

// Expects `at` on a backslash and returns the index just past the escape. The checks come before
// the append, so `out` is unchanged when this throws.
size_t readEscape(std::string_view text, size_t at, std::string& out)
{
    if (at + 1 >= text.size())
        throw CellTextError("bad escape: backslash at the end of a cell");
    const char kind = text[at + 1];
    size_t i = at + 2;
    switch (kind) {
    case '\\': out += '\\'; break;
    case 't': out += '\t'; break;
    case 'r': out += '\r'; break;
    case 'n': out += '\n'; break;
    case 'x': {
        const int hi = i < text.size() ? hexValue(text[i]) : -1;
        const int lo = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        if (hi < 0 || lo < 0)
            throw CellTextError("bad escape: \\x needs two hex digits");
        // Adds a raw byte, whatever the encoding: \x41 gives 4 * 16 + 1 = 65, the letter A.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
    }
    default:
        throw CellTextError(std::string("bad escape: \\") + kind);
    }
    return i;
}



namespace {

bool isC1(char32_t cp) { return cp >= 0x80 && cp <= 0x9F; }

char* putUtf8(char* to, char32_t cp)
{
    std::string bytes;
    kevra::appendUtf8(bytes, cp);
    return std::copy(bytes.begin(), bytes.end(), to);
}

// Any cell, a character at a time.
char* putAnyCellText(char* to, std::string_view bytes, kevra::TextEncoding encoding)
{
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            to = putEscapedByte(to, b);
            ++i;
        } else if (encoding == kevra::TextEncoding::Windows1252) {
            // A byte that maps to a C1 control is escaped as the byte itself, not as the UTF-8 of
            // its code point, so reading it back restores one byte.
            const char32_t cp = kevra::windows1252ToUnicode(b);
            to = isC1(cp) ? putEscapedByte(to, b) : putUtf8(to, cp);
            ++i;
        } else {
            const size_t start = i;
            const char32_t cp = kevra::decodeUtf8At(bytes, i);
            // Escapes every byte the decoder stepped over: U+0085, stored as C2 85, becomes
            // \xc2\x85.
            if (isC1(cp) || cp >= kevra::kStrayByteUnit) {
                for (size_t k = start; k < i; ++k)
                    to = putEscapedByte(to, static_cast<unsigned char>(bytes[k]));
            } else {
                to = std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                               bytes.begin() + static_cast<std::ptrdiff_t>(i), to);
            }
        }
    }
    return to;
}

} // namespace

// Needs valid UTF-8, since it reads the byte after 0xC2 unchecked. An escape can take four
// characters per input byte, and the caller must provide that room.
char* putUtf8CellText(char* to, std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const auto left = static_cast<size_t>(end - p);
#ifdef __SSE2__
        // A run of bytes that pass as they are, sixteen looked at a step:
        // all but the controls, the backslash and 0xC2, which leads the C1
        // controls. What is stored past the run lies within the room.
        const __m128i lastControl = _mm_set1_epi8(0x1F), del = _mm_set1_epi8(0x7F), backslash = _mm_set1_epi8('\\'),
                      c1Lead = _mm_set1_epi8(static_cast<char>(0xC2));
        const __m128i v = loadSixteen(p, left);
        // The unsigned minimum equals v just for bytes up to 0x1F; a signed comparison would also
        // catch those from 0x80 up.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v);
        const auto look = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(control, _mm_cmpeq_epi8(v, del)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, c1Lead)))));
        if ((look & 1) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
            // Bit 16 stops the count at sixteen when nothing is flagged, as counting zeros in 0 is
            // undefined. With a backslash fourth, n is 3; `left` keeps bytes beyond the cell out
            // of the count.
            const size_t n = std::min<size_t>(static_cast<size_t>(__builtin_ctz(look | 1u << 16)), left);
            to += n;
            p += n;
            continue;
        }
#endif
        const auto b = static_cast<unsigned char>(*p);
        if (b != 0xC2) {
            if (b < 0x20 || b == 0x7F || b == '\\')
                to = putEscapedByte(to, b);
            else
                *to++ = static_cast<char>(b);
            ++p;
            continue;
        }
        // 0xC2 leads a character of two bytes, U+0080 to U+00BF: the
        // controls among them are escaped.
        const auto next = static_cast<unsigned char>(p[1]);
        if (next <= 0x9F) {
            to = putEscapedByte(to, b);
            to = putEscapedByte(to, next);
        } else {
            *to++ = static_cast<char>(b);
            *to++ = static_cast<char>(next);
        }
        p += 2;
    }
    return to;
}

char* putCellText(char* to, std::string_view bytes, kevra::TextEncoding encoding)
{
    // The validity check guards the fast path's two-byte step; invalid UTF-8 goes to the slower
    // loop, which escapes stray bytes.
    if (encoding == kevra::TextEncoding::Utf8 && kevra::isValidUtf8(bytes))
        return putUtf8CellText(to, bytes);
    return putAnyCellText(to, bytes, encoding);
}

std::string escapeCellText(std::string_view bytes, kevra::TextEncoding encoding)
{
    std::string out;
    appendCellText(out, bytes, encoding);
    return out;
}

void appendCellText(std::string& out, std::string_view bytes, kevra::TextEncoding encoding)
{
    appendPut(out, bytes, [encoding](char* to, std::string_view cell) { return putCellText(to, cell, encoding); });
}

std::string unescapeCellText(std::string_view text, kevra::TextEncoding encoding)
{
    std::string out;
    out.reserve(text.size());
    std::string converted;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            // Without another backslash, find returns npos, which min cuts to the end of the text.
            // A backslash byte never occurs inside a multibyte UTF-8 character, so the split can't
            // cut one in two.
            const size_t end = std::min(text.find('\\', i), text.size());
            if (!formats::cellFromUtf8(text.substr(i, end - i), encoding, converted))
                throw CellTextError(kevra::isValidUtf8(text.substr(i, end - i))
                                   ? "a character that Windows-1252 lacks"
                                   : "text that is not UTF-8");
            out += converted;
            i = end;
            continue;
        }
        i = readEscape(text, i, out);
    }
    return out;
}

} // namespace brixo
