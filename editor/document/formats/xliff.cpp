#include "editor/document/formats/xliff.h"

#include "kevra/core/codepage.h"
#include "kevra/core/io_error.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

namespace brixo::formats {

namespace {

// The <note> of a <file>'s <header> that keeps the language's name as the
// list has it: target-language must be a language tag, a list's name need not.
constexpr const char* kLanguageNote = "brixo-lng language";

// Eight bytes at a time: whether any of them needs a look of its own, being
// markup (& < > "), a control character, or 0xEF (which starts U+FFFE and
// U+FFFF). Most texts have none and are copied whole.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

constexpr uint64_t zeroByte(uint64_t v) { return (v - kOnes) & ~v & kHighs; }

constexpr uint64_t mayNeedLook(uint64_t v)
{
    return ((v - kOnes * 0x20) & ~v & kHighs) | zeroByte(v ^ (kOnes * '&')) | zeroByte(v ^ (kOnes * '<'))
           | zeroByte(v ^ (kOnes * '>')) | zeroByte(v ^ (kOnes * '"')) | zeroByte(v ^ (kOnes * 0xEF));
}

// Appends `text` escaped for XML, or returns false, having appended part of
// it, when it holds a character XML 1.0 cannot hold in any form: a C0
// control but TAB, LF and CR, or U+FFFE / U+FFFF.
bool appendText(std::string& out, std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    size_t from = 0, i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t v;
            std::memcpy(&v, p + i, 8);
            if (!mayNeedLook(v)) {
                i += 8;
                continue;
            }
        }
        for (const size_t end = std::min(n, i + 8); i < end; ++i) {
            const auto b = static_cast<unsigned char>(p[i]);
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

bool is(const xmlChar* name, const char* what)
{
    return name && std::strcmp(reinterpret_cast<const char*>(name), what) == 0;
}

// What the SAX callbacks gather. They cannot throw through libxml2, so a
// fault is kept in `error` and the parser stopped.
// The element names we look for, interned in the parser's dictionary as
// the names it passes are: comparing pointers is enough.
struct Names {
    const xmlChar *xliff, *file, *header, *note, *transUnit, *source, *target;

    explicit Names(xmlDictPtr dict)
    {
        auto intern = [dict](const char* name) { return xmlDictLookup(dict, BAD_CAST name, -1); };
        xliff = intern("xliff"), file = intern("file"), header = intern("header"), note = intern("note");
        transUnit = intern("trans-unit"), source = intern("source"), target = intern("target");
    }
};

// The table as the units of the <file>s come in, one <file> per language.
// The native strings stay in place (a deque) so that the index of rows
// can look them up without copies of its own; the translations are kept
// per language, one vector each, until the rows are put together.
struct Units {
    std::vector<std::string> languages;
    std::deque<std::string> natives;
    std::vector<std::vector<std::string>> columns; // per language, per row so far
    std::unordered_map<std::string_view, size_t> rowOf;
    size_t next = 0; // the row the next unit most likely belongs to

    void startFile(std::string language)
    {
        languages.push_back(std::move(language));
        columns.emplace_back().reserve(natives.size());
        next = 0;
    }

    void add(const std::string& source, std::string&& target)
    {
        // The files of one list hold the same units in the same order: try
        // the row after the last one first.
        size_t row = next;
        if (row >= natives.size() || natives[row] != source) {
            natives.push_back(source);
            const auto [it, added] = rowOf.try_emplace(natives.back(), natives.size() - 1);
            if (!added)
                natives.pop_back();
            row = it->second;
        }
        auto& column = columns.back();
        if (column.size() <= row)
            column.resize(row + 1);
        column[row] = std::move(target);
        next = row + 1;
    }

    kevra::WordListContents table() &&
    {
        kevra::WordListContents out;
        out.languages = std::move(languages);
        out.rows.reserve(natives.size());
        for (size_t j = 0; j < natives.size(); ++j) {
            auto& cells = out.rows.emplace_back();
            cells.reserve(columns.size() + 1);
            cells.push_back(std::move(natives[j]));
            for (auto& column : columns)
                cells.push_back(j < column.size() ? std::move(column[j]) : std::string());
        }
        return out;
    }
};

struct Reading {
    explicit Reading(xmlParserCtxtPtr p) : parser(p), names(p->dict) {}

    xmlParserCtxtPtr parser;
    Names names;
    std::string error;
    Units units;
    bool sawXliff = false;
    std::string source, target, *collecting = nullptr;
    bool hasSource = false;
    std::string languageNote;
    int fileLine = 0;
    std::vector<const xmlChar*> stack; // element names, interned by the parser's dictionary

    void fail(std::string what)
    {
        if (error.empty())
            error = std::move(what);
        xmlStopParser(parser);
    }

    bool requireLanguage()
    {
        if (!units.languages.empty() && units.languages.back().empty()) {
            fail("line " + std::to_string(fileLine) + ": a <file> without target-language");
            return false;
        }
        return true;
    }
};

// The callbacks get the parser (libxml2's own SAX2 handlers, kept for the
// rest, need it); our state hangs on its _private.
Reading& reading(void* parser)
{
    return *static_cast<Reading*>(static_cast<xmlParserCtxtPtr>(parser)->_private);
}

// An attribute without a namespace, from SAX2's (localname, prefix, URI, value, end) quintuples.
std::string attribute(int count, const xmlChar** attributes, const char* name)
{
    for (int i = 0; i < count; ++i, attributes += 5)
        if (!attributes[1] && is(attributes[0], name))
            return std::string(reinterpret_cast<const char*>(attributes[3]),
                               static_cast<size_t>(attributes[4] - attributes[3]));
    return {};
}

void startElement(void* data, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes)
{
    auto& r = reading(data);
    const xmlChar* parent = r.stack.empty() ? nullptr : r.stack.back();
    if (r.stack.empty()) {
        if (name != r.names.xliff) {
            r.fail("not an XLIFF file: the root is <" + std::string(reinterpret_cast<const char*>(name)) + ">");
            return;
        }
        r.sawXliff = true;
    } else if (name == r.names.file) {
        r.units.startFile(attribute(attributeCount, attributes, "target-language"));
        r.fileLine = xmlSAX2GetLineNumber(r.parser);
    } else if (!r.units.languages.empty() && parent == r.names.header && name == r.names.note
               && attribute(attributeCount, attributes, "from") == kLanguageNote) {
        r.languageNote.clear();
        r.collecting = &r.languageNote;
    } else if (name == r.names.transUnit) {
        if (!r.requireLanguage())
            return;
        r.source.clear(), r.target.clear();
        r.hasSource = false;
    } else if (parent == r.names.transUnit && name == r.names.source) {
        r.collecting = &r.source;
        r.hasSource = true;
    } else if (parent == r.names.transUnit && name == r.names.target) {
        r.collecting = &r.target;
    }
    r.stack.push_back(name);
}

void endElement(void* data, const xmlChar* name, const xmlChar*, const xmlChar*)
{
    auto& r = reading(data);
    if (!r.stack.empty())
        r.stack.pop_back();
    if ((name == r.names.source || name == r.names.target) && !r.stack.empty() && r.stack.back() == r.names.transUnit)
        r.collecting = nullptr;
    if (r.collecting == &r.languageNote && name == r.names.note) {
        r.collecting = nullptr;
        if (!r.languageNote.empty())
            r.units.languages.back() = r.languageNote;
    }
    if (name == r.names.file)
        r.requireLanguage();
    if (name == r.names.transUnit && r.hasSource && !r.units.languages.empty())
        r.units.add(r.source, std::move(r.target));
}

void characters(void* data, const xmlChar* text, int length)
{
    auto& r = reading(data);
    if (r.collecting)
        r.collecting->append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

} // namespace

XliffWritten writeXliff(std::string_view original, const kevra::WordListContents& contents)
{
    XliffTable table{contents.languages, contents.rows.size(), [&rows = contents.rows](size_t j, size_t c) {
                         return c < rows[j].size() ? std::string_view(rows[j][c]) : std::string_view();
                     }};
    return writeXliff(original, table);
}

XliffWritten writeXliff(std::string_view original, const XliffTable& table)
{
    XliffWritten out;
    std::string& x = out.bytes;
    // Room for it all: untouched room costs no memory.
    size_t nativeBytes = 0, translationBytes = 0;
    for (size_t j = 0; j < table.rows; ++j) {
        nativeBytes += table.cell(j, 0).size();
        for (size_t k = 0; k < table.languages.size(); ++k)
            translationBytes += table.cell(j, k + 1).size();
    }
    x.reserve(table.languages.size() * (table.rows * 130 + nativeBytes) + translationBytes + translationBytes / 4 + 4096);
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x += "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n";
    for (size_t k = 0; k < table.languages.size(); ++k) {
        const std::string& language = table.languages[k];
        x += "  <file original=\"" + escapeXml(original) + "\" source-language=\"en\"";
        if (isLanguageTag(language))
            x += " target-language=\"" + language + "\"";
        x += " datatype=\"plaintext\">\n    <header>\n      <note from=\"";
        x += kLanguageNote;
        x += "\">" + escapeXml(language) + "</note>\n    </header>\n    <body>\n";
        for (size_t j = 0; j < table.rows; ++j) {
            const std::string_view native = table.cell(j, 0);
            const std::string_view translation = table.cell(j, k + 1);
            const size_t unitStart = x.size();
            x += "      <trans-unit id=\"";
            char number[24];
            const auto end = std::to_chars(number, number + sizeof number, j + 1).ptr;
            x.append(number, end);
            x += "\" xml:space=\"preserve\">\n        <source>";
            bool held = appendText(x, native);
            x += "</source>\n";
            if (held && !translation.empty()) {
                x += "        <target>";
                held = appendText(x, translation);
                x += "</target>\n";
            }
            if (!held) {
                x.resize(unitStart);
                out.notes.push_back("row " + std::to_string(j + 1) + ", " + language
                                    + ": a character XML cannot hold (a control character, U+FFFE or U+FFFF); left out");
                continue;
            }
            x += "      </trans-unit>\n";
        }
        x += "    </body>\n  </file>\n";
    }
    x += "</xliff>\n";
    return out;
}

namespace {

// The layout writeXliff gives, read without a general parser: files of
// hundreds of megabytes are common, and a general parser spends most of
// the import there. It takes only exactly that layout, with texts that are
// plainly well formed (our five entities, valid UTF-8, no character XML
// forbids); anything else, even what is valid XML, is left to libxml2.
class OwnLayout {
public:
    explicit OwnLayout(std::string_view bytes) : rest_(bytes) {}

    std::optional<kevra::WordListContents> read()
    {
        Units units;
        std::string original, tag, note, source, target;
        if (!take("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"))
            return std::nullopt;
        while (take("  <file original=\"")) {
            tag.clear(), note.clear();
            if (!text(original, '"') || !take("\" source-language=\"en\""))
                return std::nullopt;
            if (take(" target-language=\"") && !(text(tag, '"') && take("\"")))
                return std::nullopt;
            if (!take(" datatype=\"plaintext\">\n    <header>\n      <note from=\"") || !take(kLanguageNote)
                || !take("\">") || !text(note, '<') || !take("</note>\n    </header>\n    <body>\n"))
                return std::nullopt;
            if (note.empty() && tag.empty())
                return std::nullopt; // libxml2's reading names the fault
            units.startFile(note.empty() ? tag : note);
            while (take("      <trans-unit id=\"")) {
                if (!digits() || !take("\" xml:space=\"preserve\">\n        <source>") || !text(source, '<')
                    || !take("</source>\n"))
                    return std::nullopt;
                target.clear();
                if (take("        <target>") && !(text(target, '<') && take("</target>\n")))
                    return std::nullopt;
                if (!take("      </trans-unit>\n"))
                    return std::nullopt;
                units.add(source, std::move(target));
            }
            if (!take("    </body>\n  </file>\n"))
                return std::nullopt;
        }
        if (!take("</xliff>\n") || !rest_.empty() || units.languages.empty())
            return std::nullopt;
        return std::move(units).table();
    }

private:
    std::string_view rest_;

    bool take(std::string_view literal)
    {
        if (rest_.substr(0, literal.size()) != literal)
            return false;
        rest_.remove_prefix(literal.size());
        return true;
    }

    bool digits()
    {
        size_t n = 0;
        while (n < rest_.size() && rest_[n] >= '0' && rest_[n] <= '9')
            ++n;
        rest_.remove_prefix(n);
        return n > 0;
    }

    // The text up to `end` (not taken), its entities decoded, into `out`.
    bool text(std::string& out, char end)
    {
        const size_t stop = rest_.find(end);
        if (stop == std::string_view::npos)
            return false;
        const std::string_view raw = rest_.substr(0, stop);
        rest_.remove_prefix(stop);
        out.clear();
        const char* p = raw.data();
        const size_t n = raw.size();
        size_t from = 0, i = 0;
        bool nonAscii = false;
        while (i < n) {
            if (i + 8 <= n) {
                uint64_t v;
                std::memcpy(&v, p + i, 8);
                if (!(mayNeedLook(v) | (v & kHighs))) {
                    i += 8;
                    continue;
                }
            }
            for (const size_t blockEnd = std::min(n, i + 8); i < blockEnd; ++i) {
                const auto b = static_cast<unsigned char>(p[i]);
                if (b >= 0x80) {
                    nonAscii = true;
                    continue;
                }
                if (((b == '\t' || b == '\n') && end == '<') || (b >= 0x20 && b != '&' && b != '<' && b != '>' && b != '"'))
                    continue; // (an attribute's TAB and LF would read as blanks)
                if (b != '&')
                    return false; // a bare CR, a control character, markup: not as we write
                static constexpr std::pair<std::string_view, char> kEntities[] = {
                    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#13;", '\r'}};
                const std::string_view at = raw.substr(i);
                const auto* e = std::find_if(std::begin(kEntities), std::end(kEntities),
                                             [&](const auto& entity) { return at.substr(0, entity.first.size()) == entity.first; });
                if (e == std::end(kEntities))
                    return false;
                out.append(p + from, i - from).push_back(e->second);
                i += e->first.size() - 1;
                from = i + 1;
            }
        }
        out.append(p + from, n - from);
        if (nonAscii) {
            if (!kevra::isValidUtf8(out))
                return false;
            for (size_t k = out.find('\xEF'); k != std::string::npos; k = out.find('\xEF', k + 1))
                if (k + 2 < out.size() && out[k + 1] == '\xBF' && (out[k + 2] == '\xBE' || out[k + 2] == '\xBF'))
                    return false; // U+FFFE, U+FFFF
        }
        return true;
    }
};

} // namespace

kevra::WordListContents readXliff(std::string_view bytes)
{
    if (auto own = OwnLayout(bytes).read())
        return std::move(*own);

    // libxml2's SAX2 parser, no tree: no network, no DTD, no entity
    // substitution, so nothing outside the bytes is read.
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (!parser)
        throw kevra::IoError("not an XLIFF file");
    Reading r(parser);
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = startElement;
    sax.endElementNs = endElement;
    sax.characters = characters;
    sax.cdataBlock = characters;
    sax.ignorableWhitespace = characters;
    sax.reference = nullptr; // an undeclared or external entity adds nothing
    xmlSAXHandlerPtr own = parser->sax;
    parser->sax = &sax;
    parser->_private = &r;
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const int result = xmlParseDocument(parser);
    const bool wellFormed = parser->wellFormed != 0;
    std::string what = parser->lastError.message ? parser->lastError.message : "not well-formed XML";
    const int line = parser->lastError.line;
    parser->sax = own;
    if (parser->myDoc)
        xmlFreeDoc(parser->myDoc);
    xmlFreeParserCtxt(parser);

    if (!r.error.empty())
        throw kevra::IoError(r.error);
    if (result < 0 || !wellFormed || !r.sawXliff) {
        while (!what.empty() && what.back() == '\n')
            what.pop_back();
        throw kevra::IoError("not an XLIFF file: " + (line > 0 ? "line " + std::to_string(line) + ": " : "") + what);
    }
    return std::move(r.units).table();
}

} // namespace brixo::formats
