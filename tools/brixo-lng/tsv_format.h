#pragma once

#include "kevra/core/byte_sink.h"
#include "kevra/core/wordlist_file.h"
#include "tools/brixo-lng/list_rows.h"

#include <string>
#include <string_view>

namespace brixo::lng {

// Escapes one cell: backslash, TAB, CR and LF as \\ \t \r \n; every other
// byte below 0x20, 0x7F and every byte from 0x80 as \xHH (lowercase).
std::string escapeCell(std::string_view bytes);
// The same, appended to `out`.
void appendEscaped(std::string& out, std::string_view bytes);
// The same, written at `to` (room for kMostEscapedBytes per byte and
// kPutSlack); returns the end.
char* putEscaped(char* to, std::string_view bytes);
// putEscaped takes the widest steps the processor has (AVX-512, SSSE3, else
// SSE2); tests choose the narrower ones with kevra::limitCpuForTesting.

// The inverse of escapeCell. Throws CliError("bad escape ...") on a backslash
// that does not start one of the escapes above.
std::string unescapeCell(std::string_view text);

// The word list as escaped TSV: "#" and a TAB before each language name on
// the first line, then one line per row. Every line ends with LF.
std::string wordListToTsv(const kevra::WordListContents& contents);
// The same for a word list read row by row (ListRows), written to `sink`
// in pieces.
void writeTsv(ListRows& list, kevra::ByteSink& sink);

// Reads the text form back. A final LF is optional. Throws CliError naming the
// line on a wrong cell count or a bad escape.
kevra::WordListContents wordListFromTsv(std::string_view text);

} // namespace brixo::lng
