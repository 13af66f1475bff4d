#pragma once

// A word list's cells as Unicode text, for the formats that hold text rather
// than bytes (PO, CSV, XLIFF, the readable dump). The list's encoding is the
// editor's: UTF-8 when every name and cell is valid UTF-8, else
// Windows-1252 (lossless: every byte has a code point, so converting back
// gives the same bytes).

#include "kevra/core/codepage.h"
#include "kevra/core/wordlist_file.h"

#include <string>
#include <string_view>

namespace brixo::formats {

kevra::TextEncoding listEncoding(const kevra::WordListContents& contents);
// The same for a list laid out in its file's bytes.
kevra::TextEncoding listEncoding(const kevra::WordListLayout& layout);

// The cell as UTF-8.
std::string cellToUtf8(std::string_view bytes, kevra::TextEncoding encoding);

// The UTF-8 text as cell bytes in `encoding`; false when the text is not
// valid UTF-8 or holds a character the encoding lacks.
bool cellFromUtf8(std::string_view utf8, kevra::TextEncoding encoding, std::string& bytes);

// Every name and cell converted to UTF-8, and back. The way back throws
// kevra::IoError naming the first text the encoding cannot hold.
kevra::WordListContents contentsToUtf8(kevra::WordListContents contents, kevra::TextEncoding encoding);
kevra::WordListContents contentsFromUtf8(kevra::WordListContents utf8, kevra::TextEncoding encoding);

} // namespace brixo::formats
