#include "tools/brixo-lng/tsv_format.h"

#include "tools/brixo-lng/cli.h"

#include <vector>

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

std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

void appendEscaped(std::string& out, std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    const auto plain = [](unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\'; };
    size_t i = 0;
    while (i < bytes.size()) {
        // Runs of plain bytes go in one piece.
        size_t run = i;
        while (run < bytes.size() && plain(static_cast<unsigned char>(bytes[run])))
            ++run;
        out.append(bytes.data() + i, run - i);
        if (run == bytes.size())
            break;
        const auto c = static_cast<unsigned char>(bytes[run]);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: {
            const char hex[4] = {'\\', 'x', digits[c >> 4], digits[c & 15]};
            out.append(hex, 4);
        }
        }
        i = run + 1;
    }
}

std::string escapeCell(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    appendEscaped(out, bytes);
    return out;
}

std::string unescapeCell(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            throw CliError("bad escape: backslash at the end of a cell");
        const char kind = text[++i];
        switch (kind) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 'x': {
            const int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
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

std::string wordListToTsv(const kevra::WordListContents& contents)
{
    std::string out = "#";
    for (const auto& name : contents.languages) {
        out += '\t';
        appendEscaped(out, name);
    }
    out += '\n';
    const size_t cells = 1 + contents.languages.size();
    for (const auto& row : contents.rows) {
        for (size_t c = 0; c < cells; ++c) {
            if (c > 0)
                out += '\t';
            if (c < row.size())
                appendEscaped(out, row[c]);
        }
        out += '\n';
    }
    return out;
}

void appendTsv(std::string& out, const kevra::WordListLayout& layout)
{
    out += '#';
    for (const auto& name : layout.languages) {
        out += '\t';
        appendEscaped(out, name);
    }
    out += '\n';
    const size_t cells = layout.cellsPerRow();
    for (size_t first = 0; first < layout.cells.size(); first += cells) {
        for (size_t c = 0; c < cells; ++c) {
            if (c > 0)
                out += '\t';
            appendEscaped(out, kevra::cellAt(layout.cells[first + c]));
        }
        out += '\n';
    }
}

kevra::WordListContents wordListFromTsv(std::string_view text)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    const auto lines = split(text, '\n');
    kevra::WordListContents contents;

    auto lineError = [](size_t line, const std::string& what) {
        return CliError("line " + std::to_string(line) + ": " + what);
    };

    const auto header = split(lines[0], '\t');
    if (header[0] != "#")
        throw lineError(1, "the first line must start with '#'");
    try {
        for (size_t i = 1; i < header.size(); ++i)
            contents.languages.push_back(unescapeCell(header[i]));
    } catch (const CliError& e) {
        throw lineError(1, e.what());
    }

    const size_t cells = 1 + contents.languages.size();
    for (size_t l = 1; l < lines.size(); ++l) {
        const auto parts = split(lines[l], '\t');
        if (parts.size() != cells)
            throw lineError(l + 1, "expected " + std::to_string(cells) + " cells, found " + std::to_string(parts.size()));
        std::vector<std::string> row;
        row.reserve(cells);
        try {
            for (const auto& p : parts)
                row.push_back(unescapeCell(p));
        } catch (const CliError& e) {
            throw lineError(l + 1, e.what());
        }
        contents.rows.push_back(std::move(row));
    }
    return contents;
}

} // namespace brixo::lng
