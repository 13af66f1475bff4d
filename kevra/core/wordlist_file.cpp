#include "kevra/core/wordlist_file.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"

#include <cstdint>
#include <cstring>

namespace kevra {

namespace {

// Walks the bytes of a word list file. Never reads past the end and never
// allocates for a length that the rest of the bytes cannot hold.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }

    bool readInteger(int32_t& value)
    {
        if (bytes_.size() - pos_ < 4)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
        const uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        std::memcpy(&value, &u, 4);
        pos_ += 4;
        return true;
    }

    // The cell's bytes as a view into the input; no copy is made here.
    bool readCell(std::string_view& text)
    {
        int32_t length = 0;
        if (!readInteger(length))
            return false;
        if (length <= 0) {
            text = {};
            return true;
        }
        if (bytes_.size() - pos_ < static_cast<size_t>(length))
            return false;
        text = bytes_.substr(pos_, static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
        return true;
    }

    // A row of `cells` strings; false when the bytes end inside it.
    bool readRow(size_t cells, std::vector<std::string>& row)
    {
        // Every cell takes at least its 4-byte length: a row the rest cannot
        // hold is refused before anything is reserved for it.
        if ((bytes_.size() - pos_) / 4 < cells)
            return false;
        row.reserve(cells);
        for (size_t c = 0; c < cells; ++c) {
            std::string_view text;
            if (!readCell(text))
                return false;
            row.emplace_back(text);
        }
        return true;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

[[noreturn]] void readBeyondEnd()
{
    throw IoError(io_text::ReadBeyondEnd);
}

// Reads the count and the names. False when the bytes end inside them.
bool readHeader(Cursor& in, WordListContents& out)
{
    int32_t count = 0;
    if (!in.readInteger(count))
        return false;
    out.languages.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::string_view name;
        if (!in.readCell(name))
            return false;
        out.languages.emplace_back(name);
    }
    return true;
}

} // namespace

WordListContents parseWordListStrict(std::string_view bytes)
{
    WordListContents out;
    Cursor in(bytes);
    if (!readHeader(in, out))
        readBeyondEnd();
    const size_t cells = 1 + out.languages.size();
    while (!in.atEnd()) {
        std::vector<std::string> row;
        if (!in.readRow(cells, row))
            readBeyondEnd();
        out.rows.push_back(std::move(row));
    }
    return out;
}

WordListContents readWordListStrict(const std::string& path)
{
    return parseWordListStrict(readFileBytes(path));
}

bool parseWordListLenient(std::string_view bytes, WordListContents& out)
{
    WordListContents result;
    Cursor in(bytes);
    if (!readHeader(in, result))
        return false;
    const size_t cells = 1 + result.languages.size();
    while (!in.atEnd()) {
        std::vector<std::string> row;
        if (!in.readRow(cells, row))
            break;
        result.rows.push_back(std::move(row));
    }
    out = std::move(result);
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
