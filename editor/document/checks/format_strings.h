#pragma once

// The directives of texts that a program fills in at run time: C's printf
// (%s, %2$d, %*.3f), Qt's QString::arg (%1..%99, %L1), Python's named %(name)s
// and str.format's fields ({0}, {name}). A translation must take the same
// arguments as its native string, as gettext's `msgfmt --check-format` judges
// an entry flagged c-format, qt-format, python-format or python-brace-format.
//
// A word list has no such flags, so the checks guess: every kind is looked
// for at once, left to right, and each part of a text belongs to one kind at
// most (see formatDirectives). With the kind known, the rules are gettext's
// to the letter.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::checks {

enum class FormatKind : uint8_t {
    Guess,       // every kind below at once (a word list's texts)
    C,           // printf
    Qt,          // QString::arg
    Python,      // % with unnamed or named arguments
    PythonBrace, // str.format
};

struct FormatDirective {
    FormatKind kind; // C (Python's unnamed ones too), Qt, Python (named), PythonBrace
    size_t begin, end; // byte offsets, end excluded
};

// The directives of `text` as the guess sees them: at a "%", C's directive
// (its n$ position, flags, width, precision, size and conversion), else
// Python's %(name)..., else Qt's %1 or %L1; "%%" is none. A "{" starts a field
// ({0}, {name}, {name.attr}, {0!r}, {0:>8}); "{{" is none. A "%" that starts
// none of these is prose ("100% sure").
std::vector<FormatDirective> formatDirectives(std::string_view text);

// What makes `translation` take other arguments than `native`, in a sentence
// ("placeholders missing: %s; placeholders not in the native string: %x");
// empty when the two agree. With a kind given, a translation that is no valid
// format string of that kind disagrees too.
std::string formatMismatch(std::string_view native, std::string_view translation,
                           FormatKind kind = FormatKind::Guess);

} // namespace brixo::checks
