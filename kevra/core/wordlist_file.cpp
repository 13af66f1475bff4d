#include "kevra/core/wordlist_file.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"

#include <cstdint>
#include <cstring>

namespace kevra {

namespace {

[[noreturn]] void readBeyondEnd()
{
    throw IoError(io_text::ReadBeyondEnd);
}

WordListContents contentsOf(const WordListLayout& layout)
{
    WordListContents out;
    out.languages = layout.languages;
    const size_t n = layout.cellsPerRow();
    out.rows.reserve(layout.rowCount());
    for (size_t first = 0; first < layout.cells.size(); first += n) {
        std::vector<std::string> row;
        row.reserve(n);
        for (size_t c = 0; c < n; ++c)
            row.emplace_back(cellAt(layout.cells[first + c]));
        out.rows.push_back(std::move(row));
    }
    return out;
}

} // namespace

// Never reads past the end and never reserves for a length that the rest of
// the bytes cannot hold: every cell takes at least its 4-byte length.
bool layoutWordList(std::string_view bytes, WordListLayout& out)
{
    out = {};
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const auto next = [&](const char*& cell) {
        if (end - p < 4)
            return false;
        const std::string_view text = cellAt(p);
        if (static_cast<size_t>(end - text.data()) < text.size())
            return false;
        if (text.empty() && (p[3] & 0x80))
            out.plainLengths = false;
        cell = p;
        p = text.data() + text.size();
        return true;
    };
    if (end - p < 4)
        return false;
    int32_t count = 0;
    {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        count = static_cast<int32_t>(uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24);
        p += 4;
    }
    for (int32_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (!next(name))
            return false;
        out.languages.emplace_back(cellAt(name));
    }
    const size_t n = out.cellsPerRow();
    // A guess at the number of cells from the first row's size, so that the
    // table is rarely copied while it grows. Bounded by what the rest of the
    // bytes can hold, as each cell takes at least 4 of them.
    const char* const rowsStart = p;
    while (p != end) {
        const char* const rowStart = p;
        const size_t before = out.cells.size();
        for (size_t c = 0; c < n; ++c) {
            const char* cell = nullptr;
            if (!next(cell)) {
                out.cells.resize(before);
                out.complete = false;
                return true;
            }
            out.cells.push_back(cell);
        }
        if (rowStart == rowsStart) {
            const size_t rowBytes = static_cast<size_t>(p - rowStart);
            out.cells.reserve((static_cast<size_t>(end - rowsStart) / rowBytes + 1) * n * 5 / 4);
        }
    }
    return true;
}

WordListContents parseWordListStrict(std::string_view bytes)
{
    WordListLayout layout;
    if (!layoutWordList(bytes, layout) || !layout.complete)
        readBeyondEnd();
    return contentsOf(layout);
}

WordListContents readWordListStrict(const std::string& path)
{
    return parseWordListStrict(readFileBytes(path));
}

bool parseWordListLenient(std::string_view bytes, WordListContents& out)
{
    WordListLayout layout;
    if (!layoutWordList(bytes, layout))
        return false;
    out = contentsOf(layout);
    return true;
}

void WordListWriter::writeInteger(int value)
{
    const auto u = static_cast<uint32_t>(value);
    const char b[4] = {char(u & 0xFF), char(u >> 8 & 0xFF), char(u >> 16 & 0xFF), char(u >> 24 & 0xFF)};
    bytes_.append(b, 4);
}

void WordListWriter::writeCell(std::string_view text)
{
    writeInteger(static_cast<int>(text.size()));
    bytes_.append(text);
}

std::string serializeWordList(const WordListContents& contents)
{
    const size_t cells = 1 + contents.languages.size();
    const auto cellOf = [](const std::vector<std::string>& row, size_t c) {
        return c < row.size() ? std::string_view(row[c]) : std::string_view();
    };
    size_t total = 4;
    for (const auto& name : contents.languages)
        total += 4 + name.size();
    for (const auto& row : contents.rows)
        for (size_t c = 0; c < cells; ++c)
            total += 4 + cellOf(row, c).size();

    // One allocation of the exact size, then plain copies: a large list is
    // written at close to memory speed.
    std::string bytes(total, '\0');
    char* p = bytes.data();
    const auto putInteger = [&p](size_t value) {
        const auto u = static_cast<uint32_t>(value);
        p[0] = char(u & 0xFF), p[1] = char(u >> 8 & 0xFF), p[2] = char(u >> 16 & 0xFF), p[3] = char(u >> 24 & 0xFF);
        p += 4;
    };
    const auto putCell = [&](std::string_view text) {
        putInteger(text.size());
        if (!text.empty())
            std::memcpy(p, text.data(), text.size());
        p += text.size();
    };
    putInteger(contents.languages.size());
    for (const auto& name : contents.languages)
        putCell(name);
    for (const auto& row : contents.rows)
        for (size_t c = 0; c < cells; ++c)
            putCell(cellOf(row, c));
    return bytes;
}

void writeWordList(const std::string& path, const WordListContents& contents)
{
    writeFileAtomically(path, serializeWordList(contents));
}

} // namespace kevra
