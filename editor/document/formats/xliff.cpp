#include "editor/document/formats/xliff.h"

#include "kevra/core/io_error.h"

#include <libxml/xmlreader.h>

#include <memory>
#include <unordered_map>

namespace brixo::formats {

namespace {

constexpr std::string_view kOwnNamespace = "urn:brixo:lng";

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

std::string escapeXml(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break; // a parser would turn a bare CR into LF
        default: out += c;
        }
    }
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
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x += "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" xmlns:brixo=\"";
    x += kOwnNamespace;
    x += "\">\n";
    for (size_t k = 0; k < table.languages.size(); ++k) {
        const std::string& language = table.languages[k];
        x += "  <file original=\"" + escapeXml(original) + "\" source-language=\"en\"";
        if (isLanguageTag(language))
            x += " target-language=\"" + language + "\"";
        x += " brixo:language=\"" + escapeXml(language) + "\" datatype=\"plaintext\">\n    <body>\n";
        for (size_t j = 0; j < table.rows.size(); ++j) {
            const auto& row = table.rows[j];
            const std::string_view native = row.empty() ? std::string_view() : std::string_view(row[0]);
            const std::string_view translation = k + 1 < row.size() ? std::string_view(row[k + 1]) : std::string_view();
            if (!xmlCanHold(native) || !xmlCanHold(translation)) {
                out.notes.push_back("row " + std::to_string(j + 1) + ", " + language
                                    + ": a control character XML cannot hold; left out");
                continue;
            }
            x += "      <trans-unit id=\"" + std::to_string(j + 1) + "\" xml:space=\"preserve\">\n";
            x += "        <source>" + escapeXml(native) + "</source>\n";
            if (!translation.empty())
                x += "        <target>" + escapeXml(translation) + "</target>\n";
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
    std::vector<std::string> stack;
    bool sawXliff = false;
    std::string source, target, *collecting = nullptr;
    bool hasSource = false;
    int result;
    while ((result = xmlTextReaderRead(reader.get())) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        const std::string name = text(xmlTextReaderConstLocalName(reader.get()));
        if (type == XML_READER_TYPE_ELEMENT) {
            const bool empty = xmlTextReaderIsEmptyElement(reader.get());
            const std::string parent = stack.empty() ? "" : stack.back();
            if (stack.empty()) {
                if (name != "xliff")
                    throw kevra::IoError("not an XLIFF file: the root is <" + name + ">");
                sawXliff = true;
            } else if (name == "file") {
                std::string language = attribute(reader.get(), "language", kOwnNamespace.data());
                if (language.empty())
                    language = attribute(reader.get(), "target-language");
                if (language.empty())
                    throw kevra::IoError("line " + std::to_string(xmlTextReaderGetParserLineNumber(reader.get()))
                                         + ": a <file> without target-language");
                table.languages.push_back(language);
                for (auto& row : table.rows)
                    row.resize(table.languages.size() + 1);
            } else if (name == "trans-unit") {
                source.clear(), target.clear();
                hasSource = false;
            } else if (parent == "trans-unit" && name == "source") {
                collecting = &source;
                hasSource = true;
            } else if (parent == "trans-unit" && name == "target") {
                collecting = &target;
            }
            if (!empty)
                stack.push_back(name);
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            if (!stack.empty())
                stack.pop_back();
            if ((name == "source" || name == "target") && !stack.empty() && stack.back() == "trans-unit")
                collecting = nullptr;
            if (name == "trans-unit" && hasSource && !table.languages.empty()) {
                auto [it, added] = rowOf.try_emplace(source, table.rows.size());
                if (added) {
                    table.rows.emplace_back(table.languages.size() + 1);
                    table.rows.back()[0] = source;
                }
                table.rows[it->second][table.languages.size()] = target;
            }
        } else if (collecting
                   && (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA
                       || type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE)) {
            *collecting += text(xmlTextReaderConstValue(reader.get()));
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
