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

    bool readCell(std::string& text)
    {
        int32_t length = 0;
        if (!readInteger(length))
            return false;
        if (length <= 0) {
            text.clear();
            return true;
        }
        if (bytes_.size() - pos_ < static_cast<size_t>(length))
            return false;
        text.assign(bytes_.data() + pos_, static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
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
        std::string name;
        if (!in.readCell(name))
            return false;
        out.languages.push_back(std::move(name));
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
        std::vector<std::string> row(cells);
        for (auto& cell : row)
            if (!in.readCell(cell))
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
        std::vector<std::string> row(cells);
        bool complete = true;
        for (auto& cell : row)
            if (!in.readCell(cell)) {
                complete = false;
                break;
            }
        if (!complete)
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
    size_t expected = 4;
    for (const auto& name : contents.languages)
        expected += 4 + name.size();
    for (const auto& row : contents.rows)
        for (const auto& cell : row)
            expected += 4 + cell.size();

    WordListWriter w(expected);
    w.writeInteger(static_cast<int>(contents.languages.size()));
    for (const auto& name : contents.languages)
        w.writeCell(name);
    const size_t cells = 1 + contents.languages.size();
    for (const auto& row : contents.rows)
        for (size_t c = 0; c < cells; ++c)
            w.writeCell(c < row.size() ? std::string_view(row[c]) : std::string_view());
    return w.take();
}

void writeWordList(const std::string& path, const WordListContents& contents)
{
    writeFileAtomically(path, serializeWordList(contents));
}

} // namespace kevra
