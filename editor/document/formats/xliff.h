#pragma once

// XLIFF 1.2: one <file> per language, one <trans-unit> per string with the
// native string as <source> and the translation as <target>. Texts here are
// UTF-8 (see list_text.h for a list's own bytes).

#include "editor/document/formats/import_counts.h"
#include "editor/document/formats/table_view.h"
#include "kevra/core/byte_sink.h"
#include "kevra/core/wordlist_file.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::formats {

struct XliffWritten {
    std::string bytes;
    std::vector<std::string> notes; // strings XML cannot hold (control characters), left out
};

// `table`: the native strings and the translations into its languages, each
// of which becomes a <file> named `original`. The language's tag (GERMAN: de,
// language_code.h) is its target-language, left out for a name with none; its
// name is kept in a <note> of the file's <header>, so the file stays valid
// XLIFF 1.2 with no attribute of ours. A translated unit is approved="yes"
// with <target state="translated">, an empty one has <target state="new">.
// XLIFF wants at least one <file>: `table` needs a language.
XliffWritten writeXliff(std::string_view original, const kevra::WordListContents& table);

// The same from texts seen where they are (no copy).
XliffWritten writeXliff(std::string_view original, const TableView& table);
// The same into a sink as the units are made; returns the notes.
std::vector<std::string> writeXliff(std::string_view original, const TableView& table, kevra::ByteSink& sink);

// The languages of the <file>s (the names of our notes, or empty, with their
// target-language as the tags, or empty) and, per <source> text, the
// translations (empty where a unit has no <target>). Units are matched by their source
// text. A source given twice in one <file>: where units name a context
// (resname), the first translation stands as with PO's msgctxt, a different
// later one left out and counted; else the last one decides, counted.
// Left out, counted and noted: plural groups (restype "x-gettext-plurals"
// and the like), units with inline elements (<g>, <x/>, <ph>, ...: their
// text alone would be a changed translation), units with translate="no"
// (as obsolete entries are written), targets whose state is "needs-...".
// Skipped, not counted: the PO header that po2xliff keeps as a unit
// (restype "x-gettext-domain-header").
// Throws kevra::IoError on XML that is not well formed or not XLIFF and on
// an entity reference that is not expanded; no external entity or DTD is
// ever loaded. Files laid out exactly as writeXliff writes them are read by
// a scanner of that layout (several times faster), all others by libxml2,
// with the same result.
ImportRead importXliff(std::string_view bytes);
kevra::WordListContents readXliff(std::string_view bytes); // its table

} // namespace brixo::formats
