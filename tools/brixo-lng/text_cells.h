#pragma once

// Cells shown as text for people: the readable dump, the lines of `check`,
// JSON. A cell is written in UTF-8 (a Windows-1252 list's cells converted),
// escaping only backslash, TAB, CR and LF (\\ \t \r \n) and, as \xHH of the
// cell's own bytes, the control characters (below 0x20, 0x7F, 0x80-0x9F),
// which a terminal or a diff would not show.

#include "kevra/core/codepage.h"

#include <string>
#include <string_view>

namespace brixo::lng {

std::string escapeCellText(std::string_view bytes, kevra::TextEncoding encoding);
// The same, appended to `out`.
void appendCellText(std::string& out, std::string_view bytes, kevra::TextEncoding encoding);
// The same, written at `to` (room for kMostEscapedBytes per byte and
// kPutSlack); returns the end.
char* putCellText(char* to, std::string_view bytes, kevra::TextEncoding encoding);
// The same for a cell known to be valid UTF-8 (a list whose encoding is UTF-8).
char* putUtf8CellText(char* to, std::string_view bytes);

// The inverse: \xHH is the byte HH of the cell, other text is converted to
// `encoding`. Throws CliError on a bad escape, text that is not UTF-8, or a
// character that Windows-1252 lacks.
std::string unescapeCellText(std::string_view text, kevra::TextEncoding encoding);

// A JSON string literal (quotes included) of UTF-8 text.
std::string jsonString(std::string_view utf8);

} // namespace brixo::lng
