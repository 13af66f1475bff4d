#include "editor/document/formats/xliff.h"
#include "editor/document/formats/xliff_parts.h"

#include "editor/document/formats/chunked_output.h"

#include <array>
#include <cstring>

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

// Appends `text` escaped for XML, or returns false, having appended part of
// it, when it holds a character XML 1.0 cannot hold in any form: a C0
// control but TAB, LF and CR, or U+FFFE / U+FFFF.
bool appendText(std::string& out, std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    size_t from = 0, i = 0;
    while (i < n) {
        // The last eight bytes of a text longer than that are looked at
        // together too, some of them again.
        if (n >= 8) {
            const size_t at = std::min(i, n - 8);
            uint64_t v;
            std::memcpy(&v, p + at, 8);
            if (!mayNeedLook(v)) {
                i = at + 8;
                continue;
            }
        }
        for (const size_t end = std::min(n, i + 8); i < end; ++i) {
            const auto b = static_cast<unsigned char>(p[i]);
            if (!kMayNeedLook[b])
                continue;
            const char* entity = nullptr;
            switch (b) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '"': entity = "&quot;"; break;
            case '\r': entity = "&#13;"; break; // a parser would turn a bare CR into LF
            case '\t':
            case '\n': continue;
            case 0xEF:
                if (i + 2 < n && static_cast<unsigned char>(p[i + 1]) == 0xBF && (static_cast<unsigned char>(p[i + 2]) | 1) == 0xBF)
                    return false;
                continue;
            default:
                if (b < 0x20)
                    return false;
                continue;
            }
            out.append(p + from, i - from).append(entity);
            from = i + 1;
        }
    }
    out.append(p + from, n - from);
    return true;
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

// A language tag as xml:lang allows it: letters, then "-" and letters or digits.
bool isLanguageTag(std::string_view name)
{
    size_t part = 0;
    bool first = true;
    for (const char c : name) {
        if (c == '-') {
            if (part == 0)
                return false;
            part = 0;
            first = false;
            continue;
        }
        const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
        const bool digit = c >= '0' && c <= '9';
        if (!(letter || (digit && !first)) || ++part > 8)
            return false;
    }
    return part > 0;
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

std::vector<std::string> writeXliff(std::string_view original, const TableView& table, kevra::ByteSink& sink)
{
    using namespace std::string_view_literals;
    std::vector<std::string> notes;
    ChunkedOutput output(sink);
    std::string& x = output.text();
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"sv;
    x += "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"sv;
    // Every <file> walks all rows: the cells are looked up once, in the
    // rows' order, and kept column by column.
    const size_t rows = table.rows;
    std::vector<std::string_view> cells((table.languages.size() + 1) * rows);
    forEachBlock(rows, [&](size_t first, size_t count) {
        for (size_t c = 0; c <= table.languages.size(); ++c)
            table.cells(c, first, count, cells.data() + c * rows + first);
    });
    UnitNumber id;
    for (size_t k = 0; k < table.languages.size(); ++k) {
        const std::string& language = table.languages[k];
        x += "  <file original=\"" + escapeXml(original) + "\" source-language=\"en\"";
        if (isLanguageTag(language))
            x += " target-language=\"" + language + "\"";
        x += " datatype=\"plaintext\">\n    <header>\n      <note from=\"";
        x += kLanguageNote;
        std::string held;
        if (!appendText(held, language))
            notes.push_back("language " + escapeXml(language)
                            + ": its name holds a character XML cannot hold; written without it");
        x += "\">" + escapeXml(language) + "</note>\n    </header>\n    <body>\n";
        id.reset();
        const std::string_view* translations = cells.data() + (k + 1) * rows;
        for (size_t j = 0; j < rows; ++j) {
            const std::string_view native = cells[j], translation = translations[j];
            const size_t unitStart = x.size();
            x += "      <trans-unit id=\""sv;
            x += id.next();
            x += "\" xml:space=\"preserve\">\n        <source>"sv;
            bool held = appendText(x, native);
            if (held && !translation.empty()) {
                x += "</source>\n        <target>"sv;
                held = appendText(x, translation);
                x += "</target>\n      </trans-unit>\n"sv;
            } else {
                x += "</source>\n      </trans-unit>\n"sv;
            }
            if (!held) {
                x.resize(unitStart);
                notes.push_back("row " + std::to_string(j + 1) + ", " + language
                                + ": a character XML cannot hold (a control character, U+FFFE or U+FFFF); left out");
            }
            output.itemEnded();
        }
        x += "    </body>\n  </file>\n"sv;
    }
    x += "</xliff>\n"sv;
    output.finish();
    return notes;
}

} // namespace brixo::formats
