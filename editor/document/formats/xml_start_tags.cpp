#include "editor/document/formats/xml_start_tags.h"

namespace brixo::formats {

namespace {

constexpr size_t kEnd = std::string_view::npos;

// Where `what` ends, searched from `from`; the end of the text when missing.
size_t after(std::string_view xml, size_t from, std::string_view what)
{
    const size_t at = xml.find(what, from);
    return at == kEnd ? xml.size() : at + what.size();
}

// Past a quoted string that opens at `at`.
size_t afterQuoted(std::string_view xml, size_t at)
{
    const size_t close = xml.find(xml[at], at + 1);
    return close == kEnd ? xml.size() : close + 1;
}

// Past a declaration "<!..." that starts at `at`: the document type with
// its internal subset, whose entity values may hold '<', '>' and quotes.
size_t afterDeclaration(std::string_view xml, size_t at)
{
    bool subset = false;
    for (size_t i = at + 2; i < xml.size();) {
        const char c = xml[i];
        if (c == '"' || c == '\'')
            i = afterQuoted(xml, i);
        else if (subset && xml.compare(i, 4, "<!--") == 0)
            i = after(xml, i + 4, "-->");
        else if (subset && xml.compare(i, 2, "<?") == 0)
            i = after(xml, i + 2, "?>");
        else if (c == '[')
            subset = true, ++i;
        else if (c == ']')
            subset = false, ++i;
        else if (c == '>' && !subset)
            return i + 1;
        else
            ++i;
    }
    return xml.size();
}

} // namespace

size_t firstTagWithMoreAttributes(std::string_view xml, size_t most)
{
    for (size_t i = xml.find('<'); i != kEnd && i < xml.size(); i = xml.find('<', i)) {
        if (xml.compare(i, 4, "<!--") == 0) {
            i = after(xml, i + 4, "-->");
        } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
            i = after(xml, i + 9, "]]>");
        } else if (xml.compare(i, 2, "<?") == 0) {
            i = after(xml, i + 2, "?>");
        } else if (xml.compare(i, 2, "<!") == 0) {
            i = afterDeclaration(xml, i);
        } else {
            // A start or end tag: each quoted value is an attribute's.
            const size_t tag = i;
            size_t values = 0;
            for (++i; i < xml.size() && xml[i] != '>';) {
                if (xml[i] == '"' || xml[i] == '\'') {
                    if (++values > most)
                        return tag;
                    i = afterQuoted(xml, i);
                } else {
                    ++i;
                }
            }
        }
    }
    return kEnd;
}

} // namespace brixo::formats
