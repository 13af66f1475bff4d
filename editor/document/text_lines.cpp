/*
 * Splits a text held in memory into views of its lines and tells which line ends it uses.
 * Splitting and testing both cut the text at the first byte 26, so line feeds after it count for
 * nothing. readTextLines copies the views into strings, since the bytes they point into are gone
 * when it returns.
 */
#include "editor/document/text_lines.h"

#include "kevra/core/file_bytes.h"

namespace brixo {

std::vector<std::string_view> textLines(std::string_view bytes, LineEnds ends)
{
    const std::string_view enders = ends == LineEnds::CarriageReturn ? std::string_view("\r") : "\r\n";
    if (const auto eof = bytes.find('\x1A'); eof != std::string_view::npos)
        bytes = bytes.substr(0, eof);
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find_first_of(enders, pos);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
        // Takes the LF of a CR LF along in both modes: in "a\r\nb" end is 1, pos goes to 2 and
        // then 3. Without this the LF would open the next line or give an extra empty one.
        if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
    }
    return lines;
}

bool endsLinesWithLineFeedsOnly(std::string_view bytes)
{
    if (const auto eof = bytes.find('\x1A'); eof != std::string_view::npos)
        bytes = bytes.substr(0, eof);
    return bytes.find('\n') != std::string_view::npos && bytes.find("\r\n") == std::string_view::npos;
}

bool missesLineFeedEnds(std::string_view bytes, LineEnds ends)
{
    return ends == LineEnds::CarriageReturn && endsLinesWithLineFeedsOnly(bytes);
}

std::vector<std::string> readTextLines(const std::string& path)
{
    const std::string bytes = kevra::readFileBytes(path);
    std::vector<std::string> lines;
    for (auto line : textLines(bytes))
        lines.emplace_back(line);
    return lines;
}

} // namespace brixo
