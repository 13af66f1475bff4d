#pragma once

// CSV as RFC 4180 writes it: UTF-8, CR LF line ends, a field in double
// quotes when it holds a comma, a quote, CR or LF (quotes doubled). The first
// record is the header "native,<language>..."; then one record per string.
// Texts here are UTF-8 (see list_text.h for a list's own bytes).

#include "editor/document/formats/table_view.h"
#include "kevra/core/byte_sink.h"
#include "kevra/core/wordlist_file.h"

#include <string>
#include <string_view>

namespace brixo::formats {

std::string writeCsv(const kevra::WordListContents& table);
std::string writeCsv(const TableView& table); // the same from texts seen where they are
void writeCsv(const TableView& table, kevra::ByteSink& sink); // and into a sink as the records are made

// Reads such a file (LF alone also ends a record; a UTF-8 byte order mark is
// skipped). The header's first field is the native column whatever its name.
// Throws kevra::IoError("line N: ...") on an unclosed quote, a record with
// the wrong number of fields or text that is not UTF-8.
kevra::WordListContents readCsv(std::string_view bytes);

} // namespace brixo::formats
