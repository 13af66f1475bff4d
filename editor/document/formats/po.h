#pragma once

// gettext PO files: one language per file. The native string is the msgid,
// the translation the msgstr; the header names the language and declares
// UTF-8. Texts here are UTF-8 (see list_text.h for a list's own bytes).

#include "editor/document/formats/import_counts.h"
#include "kevra/core/byte_sink.h"

#include <string>
#include <string_view>
#include <vector>

namespace brixo::formats {

struct PoMessage {
    std::string id, str;
};
// A message seen where its texts are (a list being exported).
struct PoMessageView {
    std::string_view id, str;
};

// A PO file of `messages` for the language `language`; `project` goes into
// Project-Id-Version. Long strings and those with line breaks are wrapped as
// gettext wraps them. An empty msgid is the header's, so the caller leaves
// such messages out, and duplicates, which gettext refuses.
std::string writePo(std::string_view project, std::string_view language, const std::vector<PoMessage>& messages);
// The same into a sink as the messages are made.
void writePo(std::string_view project, std::string_view language, const std::vector<PoMessage>& messages,
             kevra::ByteSink& sink);
void writePo(std::string_view project, std::string_view language, const std::vector<PoMessageView>& messages,
             kevra::ByteSink& sink);

struct PoRead {
    std::string language;             // the header's Language:, else its X-Language: (lconvert's), or empty
    std::vector<PoMessage> messages;  // in file order; header, fuzzy, plural and obsolete ones left out
    std::vector<std::string> notes;   // "line N: ..." for what was left out
    ImportCounts counts;              // the entries, and those left out per kind
};

// Reads a PO file: comments, msgctxt (see below), "#, fuzzy" (a flag among
// the comma-separated words; left out, with a note), plural forms (left out,
// with a note), obsolete "#~" entries (left out, counted), strings continued
// over several lines, C escapes.
// An entry with an empty msgid (but the header) is left out, counted and
// noted; one with a NUL byte in a string is kept, counted and noted; control
// characters leave the Language: value (counted).
// Throws kevra::IoError("line N: ...") on a malformed file (a second msgstr,
// msgstr[N] without msgid_plural, two strings on one line, CR-only line ends,
// text that is not UTF-8), a charset other than UTF-8 (or the template's
// CHARSET, or ASCII), a file in UTF-16, and one without any header or entry.
// A word list has no context: when any entry has a msgctxt, a note says how
// many, and the messages are merged by msgid in the first one's place: the
// translation most of them give stands, the first of those given as often
// (empty ones aside; see context_merge.h); a different one is left out with
// a note naming both lines.
PoRead readPo(std::string_view bytes);

// The same as an import takes it: one language, a tag or a name as the
// header gives it (see language_match.h), or none.
ImportRead importPo(std::string_view bytes);

} // namespace brixo::formats
