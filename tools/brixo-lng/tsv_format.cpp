#include "tools/brixo-lng/tsv_format.h"

#include "tools/brixo-lng/cell_escape.h"
#include "tools/brixo-lng/cli.h"

#include "kevra/core/cpu_features.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace brixo::lng {

namespace {

#ifdef __SSE2__
// The sixteen bytes of `v` as \xHH each, 64 bytes at `to`.
void putHex16(char* to, __m128i v)
{
    const __m128i nibble = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9), zero = _mm_set1_epi8('0'),
                  letters = _mm_set1_epi8('a' - '0' - 10);
    const auto digits = [&](__m128i d) {
        return _mm_add_epi8(_mm_add_epi8(d, zero), _mm_and_si128(_mm_cmpgt_epi8(d, nine), letters));
    };
    const __m128i high = digits(_mm_and_si128(_mm_srli_epi16(v, 4), nibble)), low = digits(_mm_and_si128(v, nibble));
    const __m128i first = _mm_unpacklo_epi8(high, low), second = _mm_unpackhi_epi8(high, low); // "HL" pairs
    const __m128i prefix = _mm_set1_epi16(static_cast<short>('\\' | 'x' << 8));
    auto* out = reinterpret_cast<__m128i*>(to);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(prefix, first));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(prefix, first));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(prefix, second));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(prefix, second));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define BRIXO_SHUFFLED_ESCAPES 1
#define BRIXO_SHUFFLED_ESCAPES_TARGET "ssse3"

// For four bytes, each either itself or \xHH: which bytes of their four
// four-byte forms stay (the byte itself standing where its backslash
// would), by which of the four are from 0x80 (bit i: byte i), and how many.
struct Compaction {
    alignas(16) unsigned char keep[16][16];
    unsigned char length[16];
    Compaction()
    {
        for (unsigned m = 0; m < 16; ++m) {
            unsigned char k = 0;
            for (unsigned char i = 0; i < 4; ++i)
                for (unsigned char j = 0; j < ((m >> i & 1) ? 4 : 1); ++j)
                    keep[m][k++] = static_cast<unsigned char>(4 * i + j);
            length[m] = k;
            for (; k < 16; ++k)
                keep[m][k] = 0x80; // a zero byte, written over by what follows
        }
    }
};
const Compaction kCompaction;

// Sixteen bytes, none a control, DEL or the backslash: each from 0x80 as
// \xHH, the others as they are, with no branch on the bytes. Writes up to
// 64 bytes at `to`; returns the end of the sixteen's forms.
__attribute__((target(BRIXO_SHUFFLED_ESCAPES_TARGET))) char* putSixteenShuffled(char* to, __m128i v, unsigned high)
{
    const __m128i nibble = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9), zero = _mm_set1_epi8('0'),
                  letters = _mm_set1_epi8('a' - '0' - 10);
    const auto digits = [&](__m128i d) {
        return _mm_add_epi8(_mm_add_epi8(d, zero), _mm_and_si128(_mm_cmpgt_epi8(d, nine), letters));
    };
    const __m128i highDigits = digits(_mm_and_si128(_mm_srli_epi16(v, 4), nibble)),
                  lowDigits = digits(_mm_and_si128(v, nibble));
    const __m128i isHigh = _mm_cmplt_epi8(v, _mm_setzero_si128());
    // The first byte of each form: a backslash, or the byte itself.
    const __m128i lead = _mm_or_si128(_mm_and_si128(isHigh, _mm_set1_epi8('\\')), _mm_andnot_si128(isHigh, v));
    const __m128i x = _mm_set1_epi8('x');
    const __m128i leadsLow = _mm_unpacklo_epi8(lead, x), leadsHigh = _mm_unpackhi_epi8(lead, x);
    const __m128i hexLow = _mm_unpacklo_epi8(highDigits, lowDigits), hexHigh = _mm_unpackhi_epi8(highDigits, lowDigits);
    const __m128i forms[4] = {_mm_unpacklo_epi16(leadsLow, hexLow), _mm_unpackhi_epi16(leadsLow, hexLow),
                              _mm_unpacklo_epi16(leadsHigh, hexHigh), _mm_unpackhi_epi16(leadsHigh, hexHigh)};
    for (int k = 0; k < 4; ++k) {
        const unsigned m = high >> (4 * k) & 15;
        const __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(kCompaction.keep[m]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(forms[k], keep));
        to += kCompaction.length[m];
    }
    return to;
}

// Sixteen bytes a step, runs of plain and high bytes alike in one go; a
// step with a control, DEL or the backslash goes a byte at a time.
__attribute__((target(BRIXO_SHUFFLED_ESCAPES_TARGET))) char* putEscapedShuffled(char* to, std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F), backslash = _mm_set1_epi8('\\');
    while (p < end) {
        const auto left = static_cast<size_t>(end - p);
        const size_t n = std::min<size_t>(left, 16);
        const __m128i v = loadSixteen(p, left); // blanks past the end
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
        // Signed bytes: below 0x20 holds the controls and every byte from 0x80.
        const auto escaped = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmplt_epi8(v, space), _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, backslash)))));
        if (escaped == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
            to += n;
        } else if ((escaped & ~high) == 0) {
            // The blanks past the end come last, one byte each: taken back.
            to = putSixteenShuffled(to, v, high) - (16 - n);
        } else {
            for (size_t i = 0; i < n; ++i)
                to = putEscapedByte(to, static_cast<unsigned char>(p[i]));
        }
        p += n;
    }
    return to;
}

// The same sixteen bytes a step with AVX-512: each byte spread over the four
// places of its \xHH form, then the places a plain byte does not use
// squeezed out; the tail of a cell read under a mask rather than copied.
#define BRIXO_WIDE_ESCAPES_TARGET "avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2,popcnt"

struct Spread {
    alignas(64) unsigned char byteOf[64]; // place i shows byte i / 4
    // Where, in each place's 64 bits, the digit of its form starts: the
    // third place of a form the byte's high nibble, the fourth its low one.
    alignas(64) unsigned char digitAt[64];
    alignas(64) char hex[64]; // the sixteen digits, four times
    Spread()
    {
        for (unsigned char i = 0; i < 64; ++i) {
            byteOf[i] = i / 4;
            const unsigned inWord = i % 8; // two forms to a 64-bit word
            digitAt[i] = static_cast<unsigned char>(inWord % 4 == 2 ? inWord * 8 + 4 : inWord % 4 == 3 ? inWord * 8 : 0);
            hex[i] = "0123456789abcdef"[i % 16];
        }
    }
};
const Spread kSpread;

__attribute__((target(BRIXO_WIDE_ESCAPES_TARGET))) char* putEscapedWide(char* to, std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F), backslash = _mm_set1_epi8('\\');
    const __m512i spread = _mm512_load_si512(kSpread.byteOf), digitAt = _mm512_load_si512(kSpread.digitAt),
                  hex = _mm512_load_si512(kSpread.hex);
    constexpr uint64_t kFirst = 0x1111111111111111u; // the first place of each form
    constexpr uint64_t kSecond = kFirst << 1;
    // A form's first two places: the backslash and the x.
    const __m512i lead = _mm512_mask_blend_epi8(kSecond, _mm512_set1_epi8('\\'), _mm512_set1_epi8('x'));
    while (p < end) {
        const auto n = static_cast<unsigned>(std::min<size_t>(static_cast<size_t>(end - p), 16));
        const auto present = static_cast<__mmask16>(_bzhi_u32(0xFFFF, n));
        const __m128i v = _mm_maskz_loadu_epi8(present, p);
        const __mmask16 high = _mm_movepi8_mask(v);
        // Signed bytes: below 0x20 holds the controls and every byte from 0x80.
        const __mmask16 special = present
                                  & ((_mm_cmplt_epi8_mask(v, space) & ~high) | _mm_cmpeq_epi8_mask(v, del)
                                     | _mm_cmpeq_epi8_mask(v, backslash));
        if (special) {
            for (unsigned i = 0; i < n; ++i)
                to = putEscapedByte(to, static_cast<unsigned char>(p[i]));
        } else if (!high) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
            to += n;
        } else {
            const __m512i wide = _mm512_maskz_permutexvar_epi8(~uint64_t(0), spread, _mm512_zextsi128_si512(v));
            // The third and fourth places: the nibble brought to the low bits
            // of the place, then its digit (the table takes six bits, and
            // holds the digits four times over).
            __m512i form = _mm512_maskz_permutexvar_epi8(
                ~uint64_t(0), _mm512_maskz_multishift_epi64_epi8(~uint64_t(0), digitAt, wide), hex);
            form = _mm512_mask_mov_epi8(form, kFirst | kSecond, lead);
            // the first place: the byte itself, or the backslash of its form
            const uint64_t highFirst = _pdep_u64(high, kFirst);
            form = _mm512_mask_mov_epi8(form, kFirst & ~highFirst, wide);
            const uint64_t keep = _pdep_u64(present, kFirst) | highFirst * 14;
            _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(keep, form));
            to += _mm_popcnt_u64(keep);
        }
        p += n;
    }
    return to;
}

constexpr kevra::CpuTarget kWideEscapes(BRIXO_WIDE_ESCAPES_TARGET);
constexpr kevra::CpuTarget kShuffledEscapes(BRIXO_SHUFFLED_ESCAPES_TARGET);
#endif

} // namespace

char* putEscaped(char* to, std::string_view bytes)
{
#ifdef BRIXO_SHUFFLED_ESCAPES
    if (kWideEscapes.available())
        return putEscapedWide(to, bytes);
    if (kShuffledEscapes.available())
        return putEscapedShuffled(to, bytes);
#endif
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#ifdef __SSE2__
    // Sixteen bytes a step: a run of plain bytes as they are, a run from
    // 0x80 (a text in another script) as \xHH each, any other byte alone.
    // What a step writes past what it keeps lies within the room and the
    // next step writes over it.
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F), backslash = _mm_set1_epi8('\\');
    while (p < end) {
        const auto left = static_cast<size_t>(end - p);
        const __m128i v = loadSixteen(p, left);
        // Signed bytes: below 0x20 holds the controls and every byte from 0x80.
        const auto escaped = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmplt_epi8(v, space), _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, backslash)))));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
        size_t n = 1;
        if ((escaped & 1) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
            n = std::min<size_t>(static_cast<size_t>(__builtin_ctz(escaped | 1u << 16)), left);
            to += n;
        } else if (high & 1) {
            putHex16(to, v);
            n = std::min<size_t>(static_cast<size_t>(__builtin_ctz(~high)), left);
            to += 4 * n;
        } else {
            to = putEscapedByte(to, static_cast<unsigned char>(*p));
        }
        p += n;
    }
#endif
    while (p < end)
        to = putEscapedByte(to, static_cast<unsigned char>(*p++));
    return to;
}

void appendEscaped(std::string& out, std::string_view bytes)
{
    appendPut(out, bytes, putEscaped);
}

std::string escapeCell(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    appendEscaped(out, bytes);
    return out;
}

std::string unescapeCell(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '\\')
            out += text[i++];
        else
            i = readEscape(text, i, out);
    }
    return out;
}

std::string wordListToTsv(const kevra::WordListContents& contents)
{
    std::string out;
    appendTsvLines(out, "#", contents, appendEscaped);
    return out;
}

void writeTsv(ListRows& list, kevra::ByteSink& sink)
{
    writeTsvLines(sink, "#", list, putEscaped);
}

kevra::WordListContents wordListFromTsv(std::string_view text)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    const auto lines = splitOn(text, '\n');
    kevra::WordListContents contents;

    auto lineError = [](size_t line, const std::string& what) {
        return CliError("line " + std::to_string(line) + ": " + what);
    };

    const auto header = splitOn(lines[0], '\t');
    if (header[0] != "#")
        throw lineError(1, "the first line must start with '#'");
    try {
        for (size_t i = 1; i < header.size(); ++i)
            contents.languages.push_back(unescapeCell(header[i]));
    } catch (const CliError& e) {
        throw lineError(1, e.what());
    }

    const size_t cells = 1 + contents.languages.size();
    for (size_t l = 1; l < lines.size(); ++l) {
        const auto parts = splitOn(lines[l], '\t');
        if (parts.size() != cells)
            throw lineError(l + 1, "expected " + std::to_string(cells) + " cells, found " + std::to_string(parts.size()));
        std::vector<std::string> row;
        row.reserve(cells);
        try {
            for (const auto& p : parts)
                row.push_back(unescapeCell(p));
        } catch (const CliError& e) {
            throw lineError(l + 1, e.what());
        }
        contents.rows.push_back(std::move(row));
    }
    return contents;
}

} // namespace brixo::lng
