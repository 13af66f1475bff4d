/*
 * Converts between bytes and code points for UTF-8 and Windows-1252, checks UTF-8, and replaces
 * text without regard to case. A replacement upper-cases text and pattern into units, searches
 * among the units, and uses the byte offsets kept beside them to copy the stretches between
 * matches from the original bytes, so their case and any invalid bytes stay as they were. When
 * both sides are ASCII, the bytes are compared directly instead. The locale and the Windows-1252
 * upper-case table are made on first use and shared by later calls.
 */
#include "kevra/core/codepage.h"

#include "kevra/core/text.h"
#include "kevra/core/utf8_check.h"

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <array>
#include <locale.h>
#include <wctype.h>

namespace kevra {

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// glibc's built-in C.UTF-8 carries the Unicode simple case mappings.
locale_t unicodeLocale()
{
    // Null when the system cannot supply the locale; unicodeUpper then changes ASCII letters only.
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return loc;
}

std::array<unsigned char, 256> makeWindows1252Upper()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        // Byte 0xE9 becomes U+00E9, then U+00C9, then byte 0xC9. 0xFF becomes U+0178, the last
        // entry of kHighControls, and so 0x9F. 0xB5 has the capital U+039C, which the code page
        // lacks: the -1 keeps the byte as it is.
        const int upper = unicodeToWindows1252(unicodeUpper(windows1252ToUnicode(static_cast<unsigned char>(b))));
        table[b] = static_cast<unsigned char>(upper < 0 ? b : upper);
    }
    return table;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

char32_t windows1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t(byte);
}

int unicodeToWindows1252(char32_t codePoint)
{
    // U+0080 to U+009F must go through the search: U+0081 stands at index 1 and gives 0x81, but
    // U+0080 gives -1, as 0x80 means U+20AC.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    const auto it = std::find(kHighControls.begin(), kHighControls.end(), codePoint);
    return it == kHighControls.end() ? -1 : static_cast<int>(0x80 + (it - kHighControls.begin()));
}

// `pos` must be below bytes.size(), since the lead byte is read without a check. Each call moves
// `pos` by at least one byte, so a loop over a text ends.
char32_t decodeUtf8At(std::string_view bytes, size_t& pos)
{
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // Stays 0 for a byte that cannot lead: a continuation byte, 0xC0 and 0xC1 (overlong forms
    // only), and 0xF5 upwards (beyond U+10FFFF).
    size_t length = 0;
    char32_t cp = 0, minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    }
    // Only the lead is consumed, so the bytes after it are decoded afresh: E2 82 41 gives
    // 0x1100E2, 0x110082 and then 'A'.
    const auto stray = [&] {
        ++pos;
        return kStrayByteUnit + lead;
    };
    // Must come before the loop, which reads the continuation bytes without looking at the end.
    if (length == 0 || bytes.size() - pos < length)
        return stray();
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(at(pos + i)))
            return stray();
        cp = cp << 6 | (at(pos + i) & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, ED A0 80 to U+D800 and
    // F4 90 80 80 to 0x110000.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return stray();
    pos += length;
    return cp;
}

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080u;

uint64_t load8(const unsigned char* p)
{
    uint64_t word;
    // A copy, as `p` may have any alignment. The byte order of the word does not matter, because
    // kHighBits tests the same bit in each byte.
    std::memcpy(&word, p, 8);
    return word;
}

// True when the 32 bytes at `p` are all below 128: four words OR-ed, one test.
bool ascii32(const unsigned char* p)
{
    return ((load8(p) | load8(p + 8) | load8(p + 16) | load8(p + 24)) & kHighBits) == 0;
}

} // namespace

bool isAscii(std::string_view bytes)
{
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = p + bytes.size();
    // Falling step sizes keep every read inside the text: 45 bytes take one step of 32, one of 8
    // and five single ones.
    for (; end - p >= 32; p += 32)
        if (!ascii32(p))
            return false;
    for (; end - p >= 8; p += 8)
        if (load8(p) & kHighBits)
            return false;
    for (; p < end; ++p)
        if (*p >= 0x80)
            return false;
    return true;
}

// ASCII runs, the common case, go 32 and 16 bytes at a time; a sequence
// from 0x80 is checked byte by byte against the ranges of RFC 3629 (no
// overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes)
{
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Both ways must give the same verdict, as the length and the processor decide which one runs.
    if (bytes.size() >= 64 && wideUtf8CheckAvailable())
        return isValidUtf8Wide(p, bytes.size());
    const auto end = p + bytes.size();
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        if (end - p >= 32 && ascii32(p)) {
            p += 32;
            continue;
        }
        if (end - p >= 16 && ((load8(p) | load8(p + 8)) & kHighBits) == 0) {
            p += 16;
            continue;
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        const auto left = end - p;
        // A continuation byte without a lead, or 0xC0 and 0xC1, which could only begin overlong
        // forms.
        if (c < 0xC2)
            return false;
        if (c < 0xE0) {
            if (left < 2 || !continuation(p[1]))
                return false;
            p += 2;
        } else if (c < 0xF0) {
            // The second byte settles the special cases: after E0 anything below A0 is overlong
            // (E0 9F BF would be U+07FF), and after ED anything above 9F is a surrogate.
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || p[1] < lo || p[1] > hi || !continuation(p[2]))
                return false;
            p += 3;
        } else if (c < 0xF5) {
            // F0 8F BF BF would be an overlong U+FFFF, and F4 90 80 80 would be 0x110000, just
            // past the last code point.
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || p[1] < lo || p[1] > hi || !continuation(p[2]) || !continuation(p[3]))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Expects a code point that is no surrogate and checks nothing. A stray-byte unit from
// decodeUtf8At must not be passed in: it would come out as four bytes, not as the byte it stands
// for.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then 6 and 6.
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t unicodeUpper(char32_t cp)
{
    // Answered without the locale, so ASCII letters fold even when it is null.
    if (cp < 0x80)
        return cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp;
    // Stray-byte units pass unchanged, so an invalid byte matches only the same invalid byte.
    if (cp > 0x10FFFF)
        return cp;
    const locale_t loc = unicodeLocale();
    if (!loc)
        return cp;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), loc));
}

unsigned char windows1252Upper(unsigned char byte)
{
    static const auto table = makeWindows1252Upper();
    return table[byte];
}

// Units and offsets run in parallel: "aé" in UTF-8 (61 C3 A9) gives the units 0x41 and 0xC9 with
// the offsets 0, 1 and 3.
UpperUnits upperUnits(std::string_view text, TextEncoding encoding)
{
    UpperUnits u;
    u.units.reserve(text.size());
    u.offsets.reserve(text.size() + 1);
    size_t pos = 0;
    while (pos < text.size()) {
        u.offsets.push_back(pos);
        if (encoding == TextEncoding::Windows1252) {
            u.units.push_back(windows1252Upper(static_cast<unsigned char>(text[pos++])));
        } else {
            u.units.push_back(unicodeUpper(decodeUtf8At(text, pos)));
        }
    }
    // The extra entry lets a match that reaches the end of the text look up where it stops.
    u.offsets.push_back(text.size());
    return u;
}

namespace {

// replaceAllCaseless for plain ASCII on both sides, where upper-casing is
// a-z to A-Z in either encoding and a unit is a byte: no tables of units
// and offsets to build.
bool replaceAllCaselessAscii(std::string_view text, std::string_view pattern, std::string_view replacement,
                             std::string& out, size_t most)
{
    // The pattern must not be empty, or this divides by zero; the caller sees to that. The
    // quotient is the largest number of matches without overlaps.
    return appendWithin(out, most, replacedBound(text.size(), text.size() / pattern.size(), replacement.size()),
                        [&](auto&& emit) {
                            size_t from = 0;
                            for (size_t i = 0; i + pattern.size() <= text.size();) {
                                if (!equalFolded(text.substr(i, pattern.size()), pattern)) {
                                    ++i;
                                    continue;
                                }
                                emit(text.substr(from, i - from));
                                emit(replacement);
                                // Going on behind the match prevents overlaps: "aaa" searched for
                                // "AA" has one match and keeps its last "a".
                                i += pattern.size();
                                from = i;
                            }
                            emit(text.substr(from));
                        });
}

} // namespace

bool replaceAllCaseless(std::string_view text, std::string_view pattern, std::string_view replacement,
                        TextEncoding encoding, std::string& out, size_t most)
{
    if (!pattern.empty() && isAscii(text) && isAscii(pattern))
        return replaceAllCaselessAscii(text, pattern, replacement, out, most);
    const UpperUnits t = upperUnits(text, encoding);
    const UpperUnits p = upperUnits(pattern, encoding);
    // An empty pattern matches nowhere: the text is appended unchanged, still within `most`.
    if (p.units.empty())
        return appendWithin(out, most, text.size(), [&](auto&& emit) { emit(text); });
    return appendWithin(out, most, replacedBound(text.size(), t.units.size() / p.units.size(), replacement.size()),
                        [&](auto&& emit) {
                            size_t unit = 0, copiedTo = 0;
                            const auto end = t.units.end();
                            for (;;) {
                                const auto hit = std::search(t.units.begin() + static_cast<std::ptrdiff_t>(unit), end,
                                                             p.units.begin(), p.units.end());
                                if (hit == end)
                                    break;
                                const size_t first = static_cast<size_t>(hit - t.units.begin());
                                // For "xÉy" in UTF-8 and the pattern "é", `first` is 1: byte 0 is
                                // copied, and copiedTo becomes offsets[2], which is 3, the start
                                // of "y".
                                emit(text.substr(copiedTo, t.offsets[first] - copiedTo));
                                emit(replacement);
                                unit = first + p.units.size();
                                copiedTo = t.offsets[unit];
                            }
                            emit(text.substr(copiedTo));
                        });
}

std::string replaceAllCaseless(std::string_view text, std::string_view pattern, std::string_view replacement,
                               TextEncoding encoding)
{
    std::string out;
    // The result needs no check: no growth can exceed the default limit of SIZE_MAX.
    replaceAllCaseless(text, pattern, replacement, encoding, out);
    return out;
}

} // namespace kevra
