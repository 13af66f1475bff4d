#include "editor/document/formats/list_text.h"

namespace brixo::formats {

kevra::TextEncoding listEncoding(const kevra::WordListContents& contents)
{
    for (const auto& name : contents.languages)
        if (!kevra::isValidUtf8(name))
            return kevra::TextEncoding::Windows1252;
    for (const auto& row : contents.rows)
        for (const auto& cell : row)
            if (!kevra::isAscii(cell) && !kevra::isValidUtf8(cell))
                return kevra::TextEncoding::Windows1252;
    return kevra::TextEncoding::Utf8;
}

std::string cellToUtf8(std::string_view bytes, kevra::TextEncoding encoding)
{
    if (encoding == kevra::TextEncoding::Utf8 || kevra::isAscii(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes)
        kevra::appendUtf8(out, kevra::windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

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
    for (size_t pos = 0; pos < utf8.size();) {
        const int b = kevra::unicodeToWindows1252(kevra::decodeUtf8At(utf8, pos));
        if (b < 0)
            return false;
        bytes += static_cast<char>(b);
    }
    return true;
}

} // namespace brixo::formats
