#include "tools/brixo-lng/tsv_format.h"

#include "tools/brixo-lng/cell_escape.h"
#include "tools/brixo-lng/cli.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brixo::lng {

namespace {

bool plainByte(unsigned char c)
{
    return c >= 0x20 && c < 0x7F && c != '\\';
}

// How many bytes from `p` on go out as they are, sixteen looked at a step
// where the processor allows: a dump is mostly such runs.
size_t plainRun(const char* p, size_t n)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F), backslash = _mm_set1_epi8('\\');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Signed bytes: below 0x20 holds the controls and every byte from 0x80.
        const __m128i escaped = _mm_or_si128(_mm_cmplt_epi8(v, space),
                                             _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, backslash)));
        if (const int mask = _mm_movemask_epi8(escaped))
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (i < n && plainByte(static_cast<unsigned char>(p[i])))
        ++i;
    return i;
}

} // namespace

void appendEscaped(std::string& out, std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        // Runs of plain bytes go in one piece.
        const size_t run = i + plainRun(bytes.data() + i, bytes.size() - i);
        out.append(bytes.data() + i, run - i);
        if (run == bytes.size())
            break;
        appendEscapedByte(out, static_cast<unsigned char>(bytes[run]));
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
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '\\')
            out += text[i++];
        else
            i = readEscape(text, i, out);
    }
    return out;
}

std::string wordListToTsv(const kevra::WordListContents& contents)
{
    std::string out;
    appendTsvLines(out, "#", contents, appendEscaped);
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
    const auto lines = splitOn(text, '\n');
    kevra::WordListContents contents;

    auto lineError = [](size_t line, const std::string& what) {
        return CliError("line " + std::to_string(line) + ": " + what);
    };

    const auto header = splitOn(lines[0], '\t');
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
        const auto parts = splitOn(lines[l], '\t');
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
