#include "editor/document/formats/xliff.h"

#include "kevra/core/io_error.h"

#include <libxml/xmlreader.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace brixo::formats {

namespace {

// The <note> of a <file>'s <header> that keeps the language's name as the
// list has it: target-language must be a language tag, a list's name need not.
constexpr const char* kLanguageNote = "brixo-lng language";

// Characters XML 1.0 cannot hold, in any form: C0 controls but TAB, LF, CR.
bool xmlCanHold(std::string_view text)
{
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            return false;
    }
    return true;
}

void appendEscaped(std::string& out, std::string_view text)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\r': entity = "&#13;"; break; // a parser would turn a bare CR into LF
        default: continue;
        }
        out.append(text.substr(from, i - from)).append(entity);
        from = i + 1;
    }
    out.append(text.substr(from));
}

std::string escapeXml(std::string_view text)
{
    std::string out;
    appendEscaped(out, text);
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

struct ReaderFree {
    void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

std::string text(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

std::string attribute(xmlTextReaderPtr reader, const char* name, const char* ns = nullptr)
{
    xmlChar* value = ns ? xmlTextReaderGetAttributeNs(reader, BAD_CAST name, BAD_CAST ns)
                        : xmlTextReaderGetAttribute(reader, BAD_CAST name);
    std::string out = text(value);
    xmlFree(value);
    return out;
}

} // namespace

XliffWritten writeXliff(std::string_view original, const kevra::WordListContents& table)
{
    XliffWritten out;
    std::string& x = out.bytes;
    size_t textBytes = 0;
    for (const auto& row : table.rows)
        for (const auto& cell : row)
            textBytes += cell.size();
    x.reserve(table.languages.size() * (table.rows.size() * 130 + textBytes));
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
        for (size_t j = 0; j < table.rows.size(); ++j) {
            const auto& row = table.rows[j];
            const std::string_view native = row.empty() ? std::string_view() : std::string_view(row[0]);
            const std::string_view translation = k + 1 < row.size() ? std::string_view(row[k + 1]) : std::string_view();
            if (!xmlCanHold(native) || !xmlCanHold(translation)) {
                out.notes.push_back("row " + std::to_string(j + 1) + ", " + language
                                    + ": a control character XML cannot hold; left out");
                continue;
            }
            x += "      <trans-unit id=\"";
            char number[24];
            const auto end = std::to_chars(number, number + sizeof number, j + 1).ptr;
            x.append(number, end);
            x += "\" xml:space=\"preserve\">\n        <source>";
            appendEscaped(x, native);
            x += "</source>\n";
            if (!translation.empty()) {
                x += "        <target>";
                appendEscaped(x, translation);
                x += "</target>\n";
            }
            x += "      </trans-unit>\n";
        }
        x += "    </body>\n  </file>\n";
    }
    x += "</xliff>\n";
    return out;
}

kevra::WordListContents readXliff(std::string_view bytes)
{
    // No network, no DTD, no entity substitution: nothing outside the bytes is read.
    std::unique_ptr<xmlTextReader, ReaderFree> reader(xmlReaderForMemory(
        bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR
                                                                             | XML_PARSE_NOWARNING));
    if (!reader)
        throw kevra::IoError("not an XLIFF file");

    kevra::WordListContents table;
    std::unordered_map<std::string, size_t> rowOf;
    bool sawXliff = false;
    std::string source, target, *collecting = nullptr;
    bool hasSource = false;
    size_t next = 0; // the row the next unit most likely belongs to
    std::string languageNote;
    int fileLine = 0;
    auto requireLanguage = [&] {
        if (!table.languages.empty() && table.languages.back().empty())
            throw kevra::IoError("line " + std::to_string(fileLine) + ": a <file> without target-language");
    };
    int result;
    auto is = [](const xmlChar* name, const char* what) { return name && std::strcmp(reinterpret_cast<const char*>(name), what) == 0; };
    std::vector<const xmlChar*> stack; // element names, interned by the reader's dictionary
    while ((result = xmlTextReaderRead(reader.get())) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        if (type == XML_READER_TYPE_ELEMENT) {
            const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
            const bool empty = xmlTextReaderIsEmptyElement(reader.get());
            const xmlChar* parent = stack.empty() ? nullptr : stack.back();
            if (stack.empty()) {
                if (!is(name, "xliff"))
                    throw kevra::IoError("not an XLIFF file: the root is <" + text(name) + ">");
                sawXliff = true;
            } else if (is(name, "file")) {
                table.languages.push_back(attribute(reader.get(), "target-language"));
                fileLine = xmlTextReaderGetParserLineNumber(reader.get());
                next = 0;
                for (auto& row : table.rows)
                    row.resize(table.languages.size() + 1);
            } else if (!table.languages.empty() && is(parent, "header") && is(name, "note")
                       && attribute(reader.get(), "from") == kLanguageNote) {
                languageNote.clear();
                collecting = &languageNote;
            } else if (is(name, "trans-unit")) {
                requireLanguage();
                source.clear(), target.clear();
                hasSource = false;
            } else if (is(parent, "trans-unit") && is(name, "source")) {
                collecting = &source;
                hasSource = true;
            } else if (is(parent, "trans-unit") && is(name, "target")) {
                collecting = &target;
            }
            if (!empty)
                stack.push_back(name);
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
            if (!stack.empty())
                stack.pop_back();
            if ((is(name, "source") || is(name, "target")) && !stack.empty() && is(stack.back(), "trans-unit"))
                collecting = nullptr;
            if (collecting == &languageNote && is(name, "note")) {
                collecting = nullptr;
                if (!languageNote.empty())
                    table.languages.back() = languageNote;
            }
            if (is(name, "file"))
                requireLanguage();
            if (is(name, "trans-unit") && hasSource && !table.languages.empty()) {
                // The files of one list hold the same units in the same
                // order: try the row after the last one first.
                size_t row = next;
                if (row >= table.rows.size() || table.rows[row][0] != source) {
                    auto [it, added] = rowOf.try_emplace(source, table.rows.size());
                    if (added) {
                        table.rows.emplace_back(table.languages.size() + 1);
                        table.rows.back()[0] = source;
                    }
                    row = it->second;
                }
                table.rows[row][table.languages.size()] = target;
                next = row + 1;
            }
        } else if (collecting
                   && (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA
                       || type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE)) {
            const xmlChar* value = xmlTextReaderConstValue(reader.get());
            if (value)
                collecting->append(reinterpret_cast<const char*>(value));
        }
    }
    if (result < 0 || !sawXliff) {
        const xmlError* error = xmlGetLastError();
        std::string what = error && error->message ? error->message : "not well-formed XML";
        while (!what.empty() && what.back() == '\n')
            what.pop_back();
        throw kevra::IoError("not an XLIFF file: " + (error ? "line " + std::to_string(error->line) + ": " : "") + what);
    }
    return table;
}

} // namespace brixo::formats
