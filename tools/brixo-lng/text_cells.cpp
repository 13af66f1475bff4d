/*
 * Unescapes cell text through the editor's function, translating its exception, and builds JSON
 * literals one byte at a time.
 */
#include "tools/brixo-lng/text_cells.h"

#include "tools/brixo-lng/cli.h"

namespace brixo::lng {

std::string unescapeCellText(std::string_view text, kevra::TextEncoding encoding)
{
    try {
        // The qualifier matters: without it the call would find this function and recurse.
        return brixo::unescapeCellText(text, encoding);
    } catch (const CellTextError& e) {
        throw CliError(e.what());
    }
}

std::string jsonString(std::string_view utf8)
{
    std::string out = "\"";
    out.reserve(utf8.size() + 2);
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        }
        if (b < 0x20 || b == 0x7F) {
            out += "\\u00";
            static const char hex[] = "0123456789abcdef";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace brixo::lng
