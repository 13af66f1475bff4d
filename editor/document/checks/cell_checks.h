#pragma once

// Quality checks of one translation against its native string: the problems a
// translator wants to hear of before the program ships. The grid's markers and
// `brixo-lng check` both ask here, so the two never disagree.
//
// Every check looks at the two texts alone, so checking a changed cell costs
// the length of that cell, never the whole list.

#include "kevra/core/codepage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::checks {

enum class ProblemKind : uint8_t {
    Accelerator,       // "&" accelerator in one text and not the other
    Placeholders,      // %s, %d, %1..%9, {0}.. missing or extra
    EndingPunctuation, // "...", ":", "?", "!", "." differ at the end
    SurroundingBlanks, // leading or trailing blanks differ
    LineCount,         // number of lines differs
    IdenticalToNative, // translation equals the native string
    Empty,             // no translation although the native string has text
    Spelling,          // words the language's dictionary does not know; found by
                       // editor/spelling, which needs the dictionary: checkCell leaves it out
};
inline constexpr int kProblemKindCount = 8;

// The kind's name on the command line and in reports ("accelerator", ...).
std::string_view problemKindName(ProblemKind kind);
// The kind for a name, or false when there is none of that name.
bool problemKindFromName(std::string_view name, ProblemKind& kind);

// Which kinds to look for, as a bit per kind.
class KindSet {
public:
    static KindSet all() { return KindSet((1u << kProblemKindCount) - 1); }
    static KindSet none() { return KindSet(0); }
    // The editor's markers: an empty cell is shown as untranslated, not as a problem.
    static KindSet markers() { return all().without(ProblemKind::Empty); }

    bool has(ProblemKind kind) const { return bits_ & bit(kind); }
    KindSet with(ProblemKind kind) const { return KindSet(bits_ | bit(kind)); }
    KindSet without(ProblemKind kind) const { return KindSet(bits_ & ~bit(kind)); }
    bool empty() const { return bits_ == 0; }
    bool operator==(const KindSet&) const = default;

private:
    explicit KindSet(uint32_t bits) : bits_(bits) {}
    static uint32_t bit(ProblemKind kind) { return 1u << static_cast<int>(kind); }
    uint32_t bits_;
};

struct Problem {
    ProblemKind kind;
    std::string detail; // what is wrong, in a sentence for people ("missing: %s")

    bool operator==(const Problem&) const = default;
};

// The problems of `translation` against `native`, in the order of ProblemKind.
// An empty translation has only the Empty problem (nothing to compare yet);
// an empty native string has none. The texts are bytes in `encoding`.
std::vector<Problem> checkCell(std::string_view native, std::string_view translation, kevra::TextEncoding encoding,
                               KindSet kinds = KindSet::all());

// One line for a tooltip or a report: the details of all problems, joined by "; ".
std::string describeProblems(const std::vector<Problem>& problems);

// The pieces the checks compare, exposed for their tests and for other tools.
bool hasAccelerator(std::string_view text);                    // "&x" with x not "&"
std::vector<std::string> placeholders(std::string_view text);  // in order of appearance
struct TextSpan {
    size_t begin, end; // byte offsets, end excluded
};
std::vector<TextSpan> placeholderSpans(std::string_view text); // where placeholders() found each
std::string_view endingPunctuation(std::string_view text, kevra::TextEncoding encoding); // "...", ":", "?", "!", "." or ""
int lineCount(std::string_view text);                          // CR LF, LF and CR each end a line

} // namespace brixo::checks
