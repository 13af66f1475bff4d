#pragma once

// CSV as RFC 4180 writes it: UTF-8, CR LF line ends, a field in double
// quotes when it holds a comma, a quote, CR or LF (quotes doubled). The first
// record is the header "native,<language>..."; then one record per string.
// Texts here are UTF-8 (see list_text.h for a list's own bytes).

#include "editor/document/formats/import_counts.h"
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
// skipped). A header "native;..." or "native<TAB>..." (as spreadsheets write
// CSV in many locales) sets that separator for the whole file.
// Throws kevra::IoError("line N: ...") on a first line that is no such
// header, a language without a name or named twice (a-z without case), an
// unclosed quote, a record with the wrong number of fields or text that is
// not UTF-8. The counts hold the records, those with an empty native string
// or a NUL byte in a field apart (kept, noted); control characters leave the
// header's language names (counted).
ImportRead importCsv(std::string_view bytes);
kevra::WordListContents readCsv(std::string_view bytes); // its table

} // namespace brixo::formats
