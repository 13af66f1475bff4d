#include "tools/brixo-lng/text_cells.h"

#include "tools/brixo-lng/cell_escape.h"
#include "tools/brixo-lng/cli.h"

#include "editor/document/formats/list_text.h"

namespace brixo::lng {

namespace {

bool isC1(char32_t cp) { return cp >= 0x80 && cp <= 0x9F; }

} // namespace

std::string escapeCellText(std::string_view bytes, kevra::TextEncoding encoding)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            appendEscapedByte(out, b);
            ++i;
        } else if (encoding == kevra::TextEncoding::Windows1252) {
            const char32_t cp = kevra::windows1252ToUnicode(b);
            if (isC1(cp))
                appendEscapedByte(out, b);
            else
                kevra::appendUtf8(out, cp);
            ++i;
        } else {
            const size_t start = i;
            const char32_t cp = kevra::decodeUtf8At(bytes, i);
            if (isC1(cp) || cp >= kevra::kStrayByteUnit) {
                for (size_t k = start; k < i; ++k)
                    appendEscapedByte(out, static_cast<unsigned char>(bytes[k]));
            } else {
                out.append(bytes.substr(start, i - start));
            }
        }
    }
    return out;
}

std::string unescapeCellText(std::string_view text, kevra::TextEncoding encoding)
{
    std::string out;
    out.reserve(text.size());
    std::string converted;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            const size_t end = std::min(text.find('\\', i), text.size());
            if (!formats::cellFromUtf8(text.substr(i, end - i), encoding, converted))
                throw CliError(kevra::isValidUtf8(text.substr(i, end - i))
                                   ? "a character that Windows-1252 lacks"
                                   : "text that is not UTF-8");
            out += converted;
            i = end;
            continue;
        }
        i = readEscape(text, i, out);
    }
    return out;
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
