#include "tools/brixo-lng/text_cells.h"

#include "tools/brixo-lng/cli.h"

#include "editor/document/formats/list_text.h"

namespace brixo::lng {

namespace {

const char kHex[] = "0123456789abcdef";

void appendByteEscape(std::string& out, unsigned char b)
{
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

// An ASCII byte as the text form writes it.
void appendAscii(std::string& out, char c)
{
    switch (c) {
    case '\\': out += "\\\\"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    }
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F)
        appendByteEscape(out, b);
    else
        out += c;
}

bool isC1(char32_t cp) { return cp >= 0x80 && cp <= 0x9F; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string escapeCellText(std::string_view bytes, kevra::TextEncoding encoding)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            appendAscii(out, bytes[i++]);
        } else if (encoding == kevra::TextEncoding::Windows1252) {
            const char32_t cp = kevra::windows1252ToUnicode(b);
            if (isC1(cp))
                appendByteEscape(out, b);
            else
                kevra::appendUtf8(out, cp);
            ++i;
        } else {
            const size_t start = i;
            const char32_t cp = kevra::decodeUtf8At(bytes, i);
            if (isC1(cp) || cp >= kevra::kStrayByteUnit) {
                for (size_t k = start; k < i; ++k)
                    appendByteEscape(out, static_cast<unsigned char>(bytes[k]));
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
        if (i + 1 >= text.size())
            throw CliError("bad escape: backslash at the end of a cell");
        const char kind = text[i + 1];
        i += 2;
        switch (kind) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 'x': {
            const int hi = i < text.size() ? hexValue(text[i]) : -1;
            const int lo = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            if (hi < 0 || lo < 0)
                throw CliError("bad escape: \\x needs two hex digits");
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            throw CliError(std::string("bad escape: \\") + kind);
        }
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
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace brixo::lng
