#pragma once

// Plain text files as the editor reads them: a carriage return (13) ends a
// line and a line feed (10) right after it belongs to that line end; a line
// feed alone is part of the line. Byte 26 (Ctrl+Z) ends the text. A last line
// without a carriage return is still a line, so "a\rb" holds two lines and
// "a\r" one; an empty text, or one that begins with byte 26, holds none.
// Lines have no length limit and are taken byte for byte.

#include <string>
#include <string_view>
#include <vector>

namespace brixo {

// The lines of `bytes`, as views into it.
std::vector<std::string_view> textLines(std::string_view bytes);

// The lines of a file. Throws kevra::IoError ("File not found", "File access
// denied", ...) when it cannot be read.
std::vector<std::string> readTextLines(const std::string& path);

} // namespace brixo
