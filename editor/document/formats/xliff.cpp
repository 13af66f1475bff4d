#include "editor/document/formats/xliff.h"
#include "editor/document/formats/xliff_parts.h"

#include "editor/document/formats/chunked_output.h"
#include "editor/document/formats/language_code.h"
#include "kevra/core/byte_buffer.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brixo::formats {

using namespace xliff_parts;

namespace {

// The bytes mayNeedLook() finds, one at a time.
constexpr auto kMayNeedLook = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = b < 0x20 || b == '&' || b == '<' || b == '>' || b == '"' || b == 0xEF;
    return t;
}();

#ifdef __SSE2__
// A bit for each of sixteen bytes that mayNeedLook() would find.
[[gnu::always_inline]] inline unsigned toLook(__m128i v)
{
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('<'))),
                                        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
    const __m128i ef = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xEF)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, markup), ef)));
}
#endif

// Where the first byte from `from` on that mayNeedLook() lies, or n: sixteen
// bytes at a time, then eight, the last block read again where it overlaps
// one looked at already; never a byte past the text.
size_t nextToLook(const char* p, size_t n, size_t from)
{
#ifdef __SSE2__
    const auto lookAt = [p](size_t at) { return toLook(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at))); };
    if (n >= 16) {
        for (; from + 16 <= n; from += 16)
            if (const unsigned look = lookAt(from))
                return from + static_cast<size_t>(std::countr_zero(look));
        if (from == n)
            return n;
        const unsigned look = lookAt(n - 16) >> (16 - (n - from));
        return look ? from + static_cast<size_t>(std::countr_zero(look)) : n;
    }
#endif
    for (; from + 8 <= n; from += 8) {
        uint64_t v;
        std::memcpy(&v, p + from, 8);
        if (const uint64_t look = mayNeedLook(v)) // exact in its lowest byte
            return from + static_cast<size_t>(std::countr_zero(look) / 8);
    }
    while (from < n && !kMayNeedLook[static_cast<unsigned char>(p[from])])
        ++from;
    return from;
}

// How far from its start a text of 8 bytes or more needs no escaping, copied
// to `out` as it is looked at (n, or less where a byte needs a look). Each
// block is stored whole, the last one over bytes stored already.
size_t copyPlain(char* out, const char* p, size_t n)
{
#ifdef __SSE2__
    if (n >= 16) {
        size_t at = 0;
        for (; at + 16 <= n; at += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            if (toLook(v))
                return at;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), v);
        }
        if (at < n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
            if (toLook(v))
                return at;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 16), v);
        }
        return n;
    }
#endif
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + n - 8, 8);
    if (mayNeedLook(a) | mayNeedLook(b))
        return 0;
    std::memcpy(out, &a, 8);
    std::memcpy(out + n - 8, &b, 8);
    return n;
}

// The most bytes putText() writes for a text of n bytes: "&quot;" for '"'.
constexpr size_t roomForText(size_t n)
{
    return 6 * n;
}

// Writes `text` escaped for XML at `out` and returns the end; nullptr, having
// written part of it, when it holds a character XML 1.0 cannot hold in any
// form: a C0 control but TAB, LF and CR, or U+FFFE / U+FFFF.
char* putText(char* out, std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    // Most texts hold nothing to escape: copied as they are looked at.
    const size_t plain = n >= 8 ? copyPlain(out, p, n) : 0;
    if (plain == n)
        return out + n;
    out += plain;
    for (size_t from = plain;;) {
        const size_t i = nextToLook(p, n, from);
        std::memcpy(out, p + from, i - from);
        out += i - from;
        if (i == n)
            return out;
        const auto b = static_cast<unsigned char>(p[i]);
        std::string_view entity;
        switch (b) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\r': entity = "&#13;"; break; // a parser would turn a bare CR into LF
        case '\t':
        case '\n': break;
        case 0xEF:
            if (i + 2 < n && static_cast<unsigned char>(p[i + 1]) == 0xBF && (static_cast<unsigned char>(p[i + 2]) | 1) == 0xBF)
                return nullptr;
            break;
        default: // below 0x20
            return nullptr;
        }
        if (entity.empty()) {
            *out++ = static_cast<char>(b);
        } else {
            std::memcpy(out, entity.data(), entity.size());
            out += entity.size();
        }
        from = i + 1;
    }
}

// Appends `text` escaped for XML, or returns false, appending nothing, when
// it holds a character XML cannot hold.
bool appendText(std::string& out, std::string_view text)
{
    const size_t at = out.size();
    out.resize(at + roomForText(text.size()));
    char* end = putText(out.data() + at, text);
    out.resize(end ? static_cast<size_t>(end - out.data()) : at);
    return end != nullptr;
}

// An attribute value or a header's text: what XML cannot hold is dropped.
std::string escapeXml(std::string_view text)
{
    std::string out, held;
    if (appendText(out, text))
        return out;
    held.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF
            && (static_cast<unsigned char>(text[i + 2]) | 1) == 0xBF)
            i += 2;
        else if (b >= 0x20 || b == '\t' || b == '\n' || b == '\r')
            held += text[i];
    }
    out.clear();
    appendText(out, held);
    return out;
}

// A unit's number in decimal, counted up as the units come rather than
// converted each time.
class UnitNumber {
public:
    void reset() { first_ = sizeof digits_ - 1, digits_[first_] = '0'; }
    std::string_view next()
    {
        size_t i = sizeof digits_;
        while (i-- > first_) {
            if (digits_[i] != '9') {
                ++digits_[i];
                return view();
            }
            digits_[i] = '0';
        }
        digits_[--first_] = '1';
        return view();
    }

private:
    std::string_view view() const { return {digits_ + first_, sizeof digits_ - first_}; }
    char digits_[24] = {};
    size_t first_ = 0;
};

} // namespace

XliffWritten writeXliff(std::string_view original, const kevra::WordListContents& contents)
{
    return writeXliff(original, viewOf(contents));
}

XliffWritten writeXliff(std::string_view original, const TableView& table)
{
    XliffWritten out;
    kevra::StringSink sink(out.bytes);
    out.notes = writeXliff(original, table, sink);
    return out;
}

namespace {

// What every <file> writes for a row before its target: the unit's start and
// its source, the same in all of them but for approved="yes" after the id,
// which marks a translated one. They are made once, one after the other, and
// copied whole into each <file>.
struct UnitHeads {
    std::string bytes;
    std::vector<size_t> ids, ends; // where row j's id and all of it end; a row whose source XML cannot hold has none

    static constexpr size_t kNone = ~size_t(0);

    UnitHeads(const std::string_view* natives, size_t rows) : ids(rows), ends(rows)
    {
        using namespace std::string_view_literals;
        UnitNumber id;
        id.reset();
        for (size_t j = 0; j < rows; ++j) {
            const size_t start = bytes.size();
            bytes += "      <trans-unit id=\""sv;
            bytes += id.next();
            bytes += "\""sv;
            ids[j] = bytes.size();
            bytes += " xml:space=\"preserve\">\n        <source>"sv;
            const bool held = appendText(bytes, natives[j]);
            bytes += "</source>\n"sv;
            if (!held)
                bytes.resize(start);
            ends[j] = held ? bytes.size() : kNone;
        }
    }
    // Row j's head, up to the id and after it; empty when it has none.
    std::pair<std::string_view, std::string_view> of(size_t j, size_t& from) const
    {
        if (ends[j] == kNone)
            return {};
        const std::string_view id(bytes.data() + from, ids[j] - from), rest(bytes.data() + ids[j], ends[j] - ids[j]);
        from = ends[j];
        return {id, rest};
    }
};

// How many rows ahead the writer asks for a translation's bytes.
constexpr size_t kAhead = 16;

char* put(char* out, std::string_view bytes)
{
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

} // namespace

std::vector<std::string> writeXliff(std::string_view original, const TableView& table, kevra::ByteSink& sink)
{
    using namespace std::string_view_literals;
    std::vector<std::string> notes;
    ChunkedBytes output(sink);
    const auto write = [&output](std::string_view bytes) { output.done(put(output.room(bytes.size()), bytes)); };
    write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"sv);
    write("<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"sv);
    // Every <file> walks all rows: the cells are looked up once, in the
    // rows' order, and kept column by column.
    const size_t rows = table.rows;
    // Room that is filled before it is read, so not cleared first; a large
    // table lies in huge pages.
    const size_t cellCount = (table.languages.size() + 1) * rows;
    const std::unique_ptr<std::string_view, kevra::TableFree> cellRoom(
        static_cast<std::string_view*>(kevra::allocateTable(cellCount * sizeof(std::string_view))));
    std::string_view* const cells = cellRoom.get();
    forEachBlock(rows, [&](size_t first, size_t count) {
        for (size_t c = 0; c <= table.languages.size(); ++c)
            table.cells(c, first, count, cells + c * rows + first);
    });
    const UnitHeads heads(cells, table.languages.empty() ? 0 : rows);
    // A translated unit is approved and in state "translated", an empty one
    // "new", as translate-toolkit and Qt's lconvert read them: else both take
    // every translation for one that needs work.
    constexpr std::string_view kApproved = " approved=\"yes\""sv, kTarget = "        <target state=\"translated\">"sv,
                               kTargetEnd = "</target>\n      </trans-unit>\n"sv,
                               kEmptyUnitEnd = "        <target state=\"new\"></target>\n      </trans-unit>\n"sv;
    for (size_t k = 0; k < table.languages.size(); ++k) {
        const std::string& language = table.languages[k];
        std::string x = "  <file original=\"" + escapeXml(original) + "\" source-language=\"en\"";
        if (const std::string tag = languageTag(language); !tag.empty())
            x += " target-language=\"" + tag + "\"";
        x += " datatype=\"plaintext\">\n    <header>\n      <note from=\"";
        x += kLanguageNote;
        std::string held;
        if (!appendText(held, language))
            notes.push_back("language " + escapeXml(language)
                            + ": its name holds a character XML cannot hold; written without it");
        x += "\">" + escapeXml(language) + "</note>\n    </header>\n    <body>\n";
        write(x);
        size_t headFrom = 0;
        const std::string_view* translations = cells + (k + 1) * rows;
        for (size_t j = 0; j < rows; ++j) {
            // A language's translations lie a row apart in the list: ask for
            // the bytes of one a few rows on while this one is written.
            if (j + kAhead < rows)
                __builtin_prefetch(translations[j + kAhead].data());
            const auto [id, head] = heads.of(j, headFrom);
            const std::string_view translation = translations[j];
            char* out = nullptr;
            if (!head.empty()) {
                out = put(output.room(id.size() + kApproved.size() + head.size() + kTarget.size()
                                      + roomForText(translation.size()) + kEmptyUnitEnd.size()),
                          id);
                if (translation.empty()) {
                    out = put(put(out, head), kEmptyUnitEnd);
                } else if ((out = putText(put(put(put(out, kApproved), head), kTarget), translation))) {
                    out = put(out, kTargetEnd);
                }
            }
            if (out) {
                output.done(out);
            } else {
                notes.push_back("row " + std::to_string(j + 1) + ", " + language
                                + ": a character XML cannot hold (a control character, U+FFFE or U+FFFF); left out");
            }
            output.itemEnded();
        }
        write("    </body>\n  </file>\n"sv);
    }
    write("</xliff>\n"sv);
    output.finish();
    return notes;
}

} // namespace brixo::formats
