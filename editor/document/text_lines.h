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

// What ends a line. Sources written on Unix end their lines with LF alone,
// which the rule above takes as part of a line; the second choice counts a
// lone LF as a line end too (CR LF stays one end).
enum class LineEnds { CarriageReturn, CarriageReturnOrLineFeed };

// The lines of `bytes`, as views into it.
std::vector<std::string_view> textLines(std::string_view bytes, LineEnds ends = LineEnds::CarriageReturn);

// True when the text has a line feed but no CR LF: lines ended the Unix way,
// which the default rule reads as one long line.
bool endsLinesWithLineFeedsOnly(std::string_view bytes);

// True when `ends` reads such a text as one long line: the lines end with LF
// alone and a lone LF ends no line. Whoever reads a text file says so.
bool missesLineFeedEnds(std::string_view bytes, LineEnds ends);

// The lines of a file. Throws kevra::IoError ("File not found", "File access
// denied", ...) when it cannot be read.
std::vector<std::string> readTextLines(const std::string& path);

} // namespace brixo
