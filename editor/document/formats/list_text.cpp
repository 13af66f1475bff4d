/*
 * Chooses one encoding for a whole word list and converts its names and cells between that
 * encoding and UTF-8. listEncoding makes the choice; its result goes to contentsToUtf8 on the way
 * to a text format and to contentsFromUtf8 on the way back, and both work text by text through
 * cellToUtf8 and cellFromUtf8. The same encoding must be used both ways, or the bytes that come
 * back differ.
 */
#include "editor/document/formats/list_text.h"

#include "kevra/core/io_error.h"

namespace brixo::formats {

namespace {

bool isUtf8Cell(std::string_view cell)
{
    return kevra::isAscii(cell) || kevra::isValidUtf8(cell);
}

} // namespace

// One text that is not UTF-8 turns the whole list to Windows-1252, so a cell C3 A9 elsewhere in it
// then reads as two characters, not as é. An empty or all-ASCII list is UTF-8.
kevra::TextEncoding listEncoding(const kevra::WordListContents& contents)
{
    for (const auto& name : contents.languages)
        if (!kevra::isValidUtf8(name))
            return kevra::TextEncoding::Windows1252;
    for (const auto& row : contents.rows)
        for (const auto& cell : row)
            if (!isUtf8Cell(cell))
                return kevra::TextEncoding::Windows1252;
    return kevra::TextEncoding::Utf8;
}

kevra::TextEncoding listEncoding(const kevra::WordListLayout& layout)
{
    // Checked while the bytes were laid out.
    return layout.utf8 ? kevra::TextEncoding::Utf8 : kevra::TextEncoding::Windows1252;
}

std::string cellToUtf8(std::string_view bytes, kevra::TextEncoding encoding)
{
    if (encoding == kevra::TextEncoding::Utf8 || kevra::isAscii(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    // The cast matters where char is signed: the byte E9 would arrive as a negative number instead
    // of 233, which becomes C3 A9.
    for (const char c : bytes)
        kevra::appendUtf8(out, kevra::windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// On false, bytes is not to be used: it keeps its old content when the text is not valid UTF-8,
// and holds the converted beginning when a character does not fit.
bool cellFromUtf8(std::string_view utf8, kevra::TextEncoding encoding, std::string& bytes)
{
    if (kevra::isAscii(utf8)) {
        bytes.assign(utf8);
        return true;
    }
    if (!kevra::isValidUtf8(utf8))
        return false;
    if (encoding == kevra::TextEncoding::Utf8) {
        bytes.assign(utf8);
        return true;
    }
    bytes.clear();
    // decodeUtf8At moves pos past the character it reads, so the loop has no step of its own.
    for (size_t pos = 0; pos < utf8.size();) {
        const int b = kevra::unicodeToWindows1252(kevra::decodeUtf8At(utf8, pos));
        if (b < 0)
            return false;
        bytes += static_cast<char>(b);
    }
    return true;
}

kevra::WordListContents contentsToUtf8(kevra::WordListContents contents, kevra::TextEncoding encoding)
{
    if (encoding == kevra::TextEncoding::Utf8)
        return contents;
    kevra::WordListContents out;
    for (const auto& name : contents.languages)
        out.languages.push_back(cellToUtf8(name, encoding));
    out.rows.reserve(contents.rows.size());
    for (const auto& row : contents.rows) {
        std::vector<std::string> cells;
        cells.reserve(row.size());
        for (const auto& cell : row)
            cells.push_back(cellToUtf8(cell, encoding));
        out.rows.push_back(std::move(cells));
    }
    return out;
}

kevra::WordListContents contentsFromUtf8(kevra::WordListContents utf8, kevra::TextEncoding encoding)
{
    auto convert = [&](const std::string& text) {
        std::string bytes;
        // cellFromUtf8 gives the same false for both failures; the text is checked again only to
        // choose the message.
        if (!cellFromUtf8(text, encoding, bytes))
            throw kevra::IoError((kevra::isValidUtf8(text) ? "Windows-1252 cannot hold the text: "
                                                           : "a text is not valid UTF-8: ")
                                 + text);
        return bytes;
    };
    if (encoding == kevra::TextEncoding::Utf8) {
        // Nothing to convert: only checked, in place.
        auto check = [](const std::string& text) {
            if (!kevra::isValidUtf8(text))
                throw kevra::IoError("a text is not valid UTF-8: " + text);
        };
        for (const auto& name : utf8.languages)
            check(name);
        for (const auto& row : utf8.rows)
            for (const auto& cell : row)
                check(cell);
        return utf8;
    }
    kevra::WordListContents out;
    for (const auto& name : utf8.languages)
        out.languages.push_back(convert(name));
    out.rows.reserve(utf8.rows.size());
    for (const auto& row : utf8.rows) {
        std::vector<std::string> cells;
        cells.reserve(row.size());
        for (const auto& cell : row)
            cells.push_back(convert(cell));
        out.rows.push_back(std::move(cells));
    }
    return out;
}

} // namespace brixo::formats
