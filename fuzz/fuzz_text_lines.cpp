// The text-line reader on arbitrary bytes: the lines hold no carriage return
// and no byte 26, and joined with their line ends they give back the text up
// to its end mark.
#include "editor/document/text_lines.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = brixo::textLines(bytes);
    const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
    size_t pos = 0;
    for (const auto line : lines) {
        if (line.find('\r') != std::string_view::npos || line.find('\x1A') != std::string_view::npos)
            std::abort();
        if (text.substr(pos, line.size()) != line)
            std::abort();
        pos += line.size();
        if (pos < text.size()) {
            if (text[pos] != '\r')
                std::abort();
            ++pos;
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
        }
    }
    if (pos != text.size())
        std::abort();
    return 0;
}
