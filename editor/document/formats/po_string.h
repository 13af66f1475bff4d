#pragma once

// A string of a PO file as gettext's tools write it, so that msgcat or
// msgmerge of our files changes nothing.

#include <string>
#include <string_view>

namespace brixo::formats {

// Appends `keyword "text"` and a line end. The text is escaped (\\ \" \n \t
// \r \a \b \f \v; other control characters stand as they are, as gettext
// leaves them, NUL aside, which a PO file cannot hold: \000). It is written on
// one line when it fits in 79 columns and holds no line break before its end;
// otherwise the keyword takes "" and the text follows in lines that end after
// each \n and, where a line would be wider than 79 columns with its quotes,
// at the last place the Unicode line breaking rules allow (after a blank,
// between ideographs, after a hyphen or slash, ...), never inside an escape.
// A text with no such place stays whole however long. Columns are those of a
// terminal: 2 for wide characters.
void appendPoString(std::string& out, std::string_view keyword, std::string_view text);

// The text escaped as above, on one line.
std::string escapePoText(std::string_view text);

} // namespace brixo::formats
