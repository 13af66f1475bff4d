#include "tools/brixo-lng/cell_escape.h"

#include "tools/brixo-lng/cli.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace brixo::lng {

namespace {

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

EscapedBytes::EscapedBytes()
{
    static const char digits[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
        const auto set = [&](std::initializer_list<char> chars) {
            std::copy(chars.begin(), chars.end(), forms[b]);
            lengths[b] = static_cast<unsigned char>(chars.size());
        };
        switch (b) {
        case '\\': set({'\\', '\\'}); continue;
        case '\t': set({'\\', 't'}); continue;
        case '\r': set({'\\', 'r'}); continue;
        case '\n': set({'\\', 'n'}); continue;
        }
        if (b >= 0x20 && b < 0x7F)
            set({static_cast<char>(b)});
        else
            set({'\\', 'x', digits[b >> 4], digits[b & 15]});
    }
}

const EscapedBytes kEscapedBytes;

void appendEscapedByte(std::string& out, unsigned char b)
{
    out.append(kEscapedBytes.forms[b], kEscapedBytes.lengths[b]);
}

size_t readEscape(std::string_view text, size_t at, std::string& out)
{
    if (at + 1 >= text.size())
        throw CliError("bad escape: backslash at the end of a cell");
    const char kind = text[at + 1];
    size_t i = at + 2;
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
    return i;
}

std::vector<std::string_view> splitOn(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

} // namespace brixo::lng
