#pragma once

// Cells shown as text for people: the readable dump, the lines of `check`,
// JSON. A cell is written in UTF-8 (a Windows-1252 list's cells converted),
// escaping only backslash, TAB, CR and LF (\\ \t \r \n) and, as \xHH of the
// cell's own bytes, the control characters (below 0x20, 0x7F, 0x80-0x9F),
// which a terminal or a diff would not show.

#include "editor/document/cell_text.h"
#include "kevra/core/codepage.h"

#include <string>
#include <string_view>

namespace brixo::lng {

using brixo::appendCellText;
using brixo::escapeCellText;
using brixo::putCellText;
using brixo::putUtf8CellText;

// brixo::unescapeCellText, its failure as the tool's CliError.
std::string unescapeCellText(std::string_view text, kevra::TextEncoding encoding);

// A JSON string literal (quotes included) of UTF-8 text.
std::string jsonString(std::string_view utf8);

} // namespace brixo::lng
