#include "kevra/text_codec.h"

#include "kevra/core/cpu_features.h"

#include <QList>
#include <QStringEncoder>

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KEVRA_WIDEN_AVX512 1
#endif

namespace kevra {

namespace {

// UTF-16 units to bytes while they are ASCII; false at the first that is
// not (what `out` then holds is of no use). Sixteen units a step where the
// processor allows.
bool narrowAsciiUnits(const char16_t* units, size_t size, char* out)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    __m128i seen = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
        seen = _mm_or_si128(seen, _mm_or_si128(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
    for (; i + 8 <= size; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        seen = _mm_or_si128(seen, a);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, a));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(seen, high), _mm_setzero_si128())) != 0xFFFF)
        return false;
#endif
    char16_t tail = 0;
    for (; i < size; ++i) {
        tail |= units[i];
        out[i] = static_cast<char>(units[i]);
    }
    return tail < 0x80;
}

// Bytes to UTF-16 units while they are ASCII: how many were (all of them,
// or fewer, where the first byte from 0x80 stands at or after that count).
size_t widenAsciiBytes(const unsigned char* in, size_t size, char16_t* out)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(v) != 0)
            return i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
    if (i + 8 <= size) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(v) != 0)
            return i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        i += 8;
    }
#endif
    for (; i < size && in[i] < 0x80; ++i)
        out[i] = in[i];
    return i;
}

// UTF-8 to UTF-16 units at `out`, each character checked as it is read:
// the end of what it wrote, or nullptr at bytes that are not UTF-8 (what it
// wrote is then of no use). Never more units than bytes.
char16_t* widenUtf8(const unsigned char* in, const unsigned char* end, char16_t* out)
{
    const auto follows = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (in < end) {
        const unsigned c = *in;
        if (c < 0x80) {
            *out++ = static_cast<char16_t>(c);
            ++in;
        } else if (c >= 0xC2 && c < 0xE0) {
            if (end - in < 2 || !follows(in[1]))
                return nullptr;
            *out++ = static_cast<char16_t>((c & 0x1F) << 6 | (in[1] & 0x3F));
            in += 2;
        } else if (c >= 0xE0 && c < 0xF0) {
            if (end - in < 3 || !follows(in[1]) || !follows(in[2]))
                return nullptr;
            const unsigned cp = (c & 0x0F) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu);
            if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))
                return nullptr; // overlong, or a surrogate
            *out++ = static_cast<char16_t>(cp);
            in += 3;
        } else if (c >= 0xF0 && c < 0xF5) {
            if (end - in < 4 || !follows(in[1]) || !follows(in[2]) || !follows(in[3]))
                return nullptr;
            const unsigned cp = (c & 0x07) << 18 | (in[1] & 0x3Fu) << 12 | (in[2] & 0x3Fu) << 6 | (in[3] & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return nullptr;
            *out++ = static_cast<char16_t>(0xD7C0 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
            in += 4;
        } else {
            return nullptr;
        }
    }
    return out;
}

#ifdef KEVRA_WIDEN_AVX512
// Characters of one and two bytes (accented Latin, Greek, Cyrillic, ...)
// 32 bytes a step, without a branch per character: every byte widened, each
// lead byte joined with the byte after it, and the places of the following
// bytes squeezed out. Stops, on a character's start, before a step that
// holds a longer character or bytes that are not UTF-8 (widenUtf8 goes on
// from there); `in` and `out` are moved past what it decoded.
#define KEVRA_TWO_BYTE_WIDENING_TARGET "avx512f,avx512bw,avx512vl,avx512vbmi2,bmi2"
__attribute__((target(KEVRA_TWO_BYTE_WIDENING_TARGET))) void
widenTwoByteUtf8(const unsigned char*& in, const unsigned char* end, char16_t*& out)
{
    const __m256i top2 = _mm256_set1_epi8(static_cast<char>(0xC0)), top3 = _mm256_set1_epi8(static_cast<char>(0xE0));
    const __m256i follower = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i lead = top2, overlong = _mm256_set1_epi8(static_cast<char>(0xC2));
    const __m512i five = _mm512_set1_epi16(0x1F), six = _mm512_set1_epi16(0x3F);
    while (in < end) {
        const auto left = static_cast<size_t>(end - in);
        unsigned n = left < 32 ? static_cast<unsigned>(left) : 32;
        const __m256i bytes = _mm256_maskz_loadu_epi8(_bzhi_u32(~0u, n), in);
        const unsigned after = left - 1 < 32 ? static_cast<unsigned>(left - 1) : 32; // the bytes from in + 1
        const __m256i next = _mm256_maskz_loadu_epi8(_bzhi_u32(~0u, after), in + 1);
        uint64_t within = _bzhi_u32(~0u, n);
        if (_mm256_mask_cmpge_epu8_mask(static_cast<__mmask32>(within), bytes, top3))
            return; // a longer character, or a byte that never is UTF-8
        uint64_t leads = _mm256_cmpeq_epi8_mask(_mm256_and_si256(bytes, top3), lead) & within;
        uint64_t follows = _mm256_cmpeq_epi8_mask(_mm256_and_si256(bytes, top2), follower) & within;
        if (leads & (uint64_t(1) << (n - 1)) && n == 32) {
            // The last character goes on in the next step: left for it.
            n = 31;
            within = _bzhi_u32(~0u, n);
            leads &= within;
            follows &= within;
        }
        // Each lead byte (never an overlong C0 or C1) followed by one
        // following byte, and no following byte without its lead.
        if ((leads << 1) != follows || _mm256_mask_cmplt_epu8_mask(static_cast<__mmask32>(leads), bytes, overlong))
            return;
        const __m512i wide = _mm512_cvtepu8_epi16(bytes);
        const __m512i joined = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(wide, five), 6),
                                               _mm512_and_si512(_mm512_cvtepu8_epi16(next), six));
        const __m512i units = _mm512_mask_blend_epi16(static_cast<__mmask32>(leads), wide, joined);
        const auto kept = static_cast<__mmask32>(within & ~follows);
        _mm512_mask_compressstoreu_epi16(out, kept, units);
        out += std::popcount(static_cast<uint32_t>(kept));
        in += n;
    }
}

constexpr CpuTarget kTwoByteWidening(KEVRA_TWO_BYTE_WIDENING_TARGET);
#endif

} // namespace

QString decodeText(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    decodeTextInto(bytes, encoding, text);
    return text;
}

void decodeTextInto(std::string_view bytes, TextEncoding encoding, QString& text)
{
    // Plain ASCII (and any Windows-1252 text) has one UTF-16 unit per byte:
    // widened into the string's own room, which a string that is used again
    // and again (one result per lookup) already has.
    const auto size = static_cast<qsizetype>(bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    text.resize(size);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    if (encoding == TextEncoding::Windows1252) {
        for (qsizetype i = 0; i < size; ++i)
            out[i] = static_cast<char16_t>(windows1252ToUnicode(in[i]));
        return;
    }
    // UTF-8 never takes more UTF-16 units than bytes, so the rest is decoded
    // into the same room and the string cut to what it holds. Qt's decoder
    // takes two to three times as long for other scripts; it is left the bytes that
    // are not UTF-8 (a table's cells never are: they are checked at load).
    // Like it, a byte order mark that starts the text is dropped.
    const size_t ascii = widenAsciiBytes(in, bytes.size(), out);
    if (ascii == bytes.size())
        return;
    const size_t from = ascii == 0 && bytes.starts_with("\xEF\xBB\xBF") ? 3 : ascii;
    const unsigned char* next = in + from;
    char16_t* to = out + ascii;
#ifdef KEVRA_WIDEN_AVX512
    if (kTwoByteWidening.available())
        widenTwoByteUtf8(next, in + size, to);
#endif
    if (const char16_t* end = widenUtf8(next, in + size, to))
        text.resize(end - reinterpret_cast<const char16_t*>(text.constData()));
    else
        text = QString::fromUtf8(bytes.data(), size);
}

std::string encodeText(const QString& text, TextEncoding encoding, bool* lossless)
{
    if (encoding == TextEncoding::Utf8) {
        if (lossless)
            *lossless = text.isValidUtf16();
        return text.toStdString();
    }
    bool exact = true;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (const char32_t cp : text.toUcs4()) {
        const int b = unicodeToWindows1252(cp);
        exact = exact && b >= 0;
        bytes += b >= 0 ? static_cast<char>(b) : '?';
    }
    if (lossless)
        *lossless = exact;
    return bytes;
}

namespace {
constexpr char kGap = 0x1A;
}

bool encodeTextWithGaps(const QString& text, TextEncoding encoding, std::string& bytes, std::u32string& missing)
{
    missing.clear();
    bool lossless = true;
    bytes = encodeText(text, encoding, &lossless);
    if (lossless)
        return true;
    if (encoding == TextEncoding::Utf8 || text.contains(QChar(kGap)))
        return false;
    bytes.clear();
    for (const char32_t cp : text.toUcs4()) {
        const int b = unicodeToWindows1252(cp);
        if (b < 0)
            missing += cp;
        bytes += b >= 0 ? static_cast<char>(b) : kGap;
    }
    return true;
}

bool decodeTextFillingGaps(std::string_view bytes, TextEncoding encoding, const std::u32string& missing,
                           QString& text)
{
    if (missing.empty()) {
        text = decodeText(bytes, encoding);
        return true;
    }
    if (static_cast<size_t>(std::count(bytes.begin(), bytes.end(), kGap)) != missing.size())
        return false;
    text.clear();
    size_t next = 0;
    for (char c : bytes) {
        if (c == kGap)
            text += QString::fromUcs4(&missing[next++], 1);
        else
            text += QChar(static_cast<char16_t>(windows1252ToUnicode(static_cast<unsigned char>(c))));
    }
    return true;
}

namespace {

// `text` into `result`. A short one is copied into the result's own room
// (made once, then used again, as a translation is decoded into it):
// cheaper than sharing, which counts references up and down with two
// atomic operations.
void assignText(QString& result, const QString& text)
{
    constexpr qsizetype kCopiedUpTo = 128;
    const qsizetype size = text.size();
    if (result.constData() == text.constData() && result.size() == size)
        return; // the same string, or one sharing its room
    if (size > kCopiedUpTo) {
        result = text;
        return;
    }
    result.resize(size); // a result that shares its room gets one of its own
    std::copy_n(text.constData(), size, result.data());
}

// Where a substring replacement is written: kept from call to call on each
// thread, so that it needs no new memory each time.
[[gnu::noinline]] std::string& substringStorage()
{
    thread_local std::string storage;
    return storage;
}

// `text` as bytes into `out` when it is plain ASCII and fits; false otherwise.
bool narrowAscii(const QString& text, char* out, size_t room)
{
    const auto size = static_cast<size_t>(text.size());
    return size <= room && narrowAsciiUnits(reinterpret_cast<const char16_t*>(text.constData()), size, out);
}

} // namespace

void prefetchTranslation(const TranslationTable& table, const QString& text, int source, int target,
                         const TranslateOptions& options, bool texts)
{
    char bytes[256];
    if (narrowAscii(text, bytes, sizeof bytes))
        table.prefetch(std::string_view(bytes, static_cast<size_t>(text.size())), source, target, options, texts);
}

bool translateText(const TranslationTable& table, const QString& text, int source, int target,
                   const TranslateOptions& options, QString& result)
{
    const TextEncoding encoding = table.encoding();
    char onStack[512];
    std::string onHeap;
    std::string_view bytes;
    std::u32string gaps; // characters the code page lacks, in order
    if (narrowAscii(text, onStack, sizeof onStack)) {
        // Plain ASCII (most texts of a user interface) is the same bytes in
        // both encodings: one pass, without the validity check and the encoder.
        bytes = std::string_view(onStack, static_cast<size_t>(text.size()));
    } else if (encoding == TextEncoding::Utf8) {
        if (!text.isValidUtf16()) {
            // A lone surrogate has no UTF-8 form, so no entry equals the text.
            result = text;
            return false;
        }
        QStringEncoder encoder(QStringEncoder::Utf8);
        char* out = onStack;
        if (encoder.requiredSpace(text.size()) > qsizetype(sizeof onStack)) {
            onHeap.resize(static_cast<size_t>(encoder.requiredSpace(text.size())));
            out = onHeap.data();
        }
        bytes = std::string_view(out, static_cast<size_t>(encoder.appendToBuffer(out, text) - out));
    } else {
        bool lossless = true;
        onHeap = encodeText(text, encoding, &lossless);
        if (!lossless && !encodeTextWithGaps(text, encoding, onHeap, gaps)) {
            result = text;
            return false;
        }
        bytes = onHeap;
    }
    std::string_view translated;
    // Whole-text lookups never write to the storage, and spare themselves
    // finding the thread's (a call into the dynamic linker).
    std::string unused;
    std::string& storage = options.searchSubStrings ? substringStorage() : unused;
    if (table.lookup(bytes, source, target, options, translated, storage)) {
        if (gaps.empty())
            decodeTextInto(translated, encoding, result);
        else if (!decodeTextFillingGaps(translated, encoding, gaps, result))
            result = text; // the translation took a gap in or brought its own
        return true;
    }
    if (translated.empty())
        result.clear(); // nothing but "&"
    else
        assignText(result, text); // unmatched texts come back exactly as given, not through a round trip
    return false;
}

} // namespace kevra
