// Each problem kind is one small check of a translation against its native
// string; checkCell runs the ones asked for.

#include "editor/document/checks/cell_checks.h"
#include "editor/document/checks/format_strings.h"

#include <algorithm>
#include <array>

namespace brixo::checks {

namespace {

// Indexed by the numeric value of ProblemKind, so the names must stand in the order of the
// enumerators; problemKindName and problemKindFromName both rely on it. A name forgotten at the
// end would still compile and leave an empty entry.
constexpr std::array<std::string_view, kProblemKindCount> kNames = {
    "accelerator", "placeholders", "ending-punctuation", "surrounding-blanks", "line-count", "identical", "empty",
    "spelling",
};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into `text`. A text of blanks alone comes back whole, here and from
// trailingBlanks, so "  " against " " differs at both ends.
std::string_view leadingBlanks(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && isBlank(text[n]))
        ++n;
    return text.substr(0, n);
}

std::string_view trailingBlanks(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && isBlank(text[n - 1]))
        --n;
    return text.substr(n);
}

// A text of digits, blanks, punctuation and placeholders alone stays the same in every language.
bool hasWords(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up count as words without being decoded, which is why no encoding is
        // passed in.
        if (c >= 0x80)
            return true;
        // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61, while '@'
        // becomes 0x60 and '[' becomes 0x7B, both just outside the range.
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
            // the letter of a placeholder such as %s is no word
            if (i > 0 && text[i - 1] == '%')
                continue;
            return true;
        }
    }
    return false;
}

// Only the presence of an accelerator is compared, not its letter: "&File" and "&Datei" agree.
void checkAccelerator(std::string_view native, std::string_view translation, std::vector<Problem>& out) {
    bool inNative = hasAccelerator(native);
    bool inTranslation = hasAccelerator(translation);
    if (inNative && !inTranslation)
        out.push_back({ProblemKind::Accelerator, "the native string has an \"&\" accelerator, the translation none"});
    else if (!inNative && inTranslation)
        out.push_back({ProblemKind::Accelerator, "the translation has an \"&\" accelerator, the native string none"});
}

// An empty string from formatMismatch means agreement. Several findings arrive joined in one
// string, so a cell gets at most one Placeholders problem.
void checkPlaceholders(std::string_view native, std::string_view translation, std::vector<Problem>& out) {
    std::string detail = formatMismatch(native, translation);
    if (!detail.empty())
        out.push_back({ProblemKind::Placeholders, std::move(detail)});
}

void checkEnding(std::string_view native, std::string_view translation, kevra::TextEncoding encoding,
                 std::vector<Problem>& out) {
    std::string_view want = endingPunctuation(native, encoding);
    std::string_view have = endingPunctuation(translation, encoding);
    if (want == have)
        return;
    // For "Open..." translated as "Open" this gives: ends with no punctuation, the native string
    // with "...".
    std::string detail = "ends with " + (have.empty() ? std::string("no punctuation") : quoted(have)) +
                         ", the native string with " + (want.empty() ? std::string("none") : quoted(want));
    out.push_back({ProblemKind::EndingPunctuation, detail});
}

// The runs are compared byte for byte, so a TAB in place of a space counts as a difference. Both
// ends together make one problem, not two.
void checkBlanks(std::string_view native, std::string_view translation, std::vector<Problem>& out) {
    bool leading = leadingBlanks(native) != leadingBlanks(translation);
    bool trailing = trailingBlanks(native) != trailingBlanks(translation);
    if (leading && trailing)
        out.push_back({ProblemKind::SurroundingBlanks, "leading and trailing blanks differ from the native string"});
    else if (leading)
        out.push_back({ProblemKind::SurroundingBlanks, "leading blanks differ from the native string"});
    else if (trailing)
        out.push_back({ProblemKind::SurroundingBlanks, "trailing blanks differ from the native string"});
}

void checkLines(std::string_view native, std::string_view translation, std::vector<Problem>& out) {
    int want = lineCount(native);
    int have = lineCount(translation);
    if (want != have)
        out.push_back({ProblemKind::LineCount, std::to_string(have) + (have == 1 ? " line" : " lines") +
                                                   ", the native string has " + std::to_string(want)});
}

} // namespace

std::string_view problemKindName(ProblemKind kind) { return kNames[static_cast<size_t>(kind)]; }

// The match is exact, case included. `kind` is left untouched when the name is unknown.
bool problemKindFromName(std::string_view name, ProblemKind& kind) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            kind = static_cast<ProblemKind>(i);
            return true;
        }
    }
    return false;
}

std::vector<Problem> checkCell(std::string_view native, std::string_view translation, kevra::TextEncoding encoding,
                               KindSet kinds) {
    std::vector<Problem> out;
    // Tested before the translation, so a row with both texts empty has no problem, not even
    // Empty.
    if (native.empty())
        return out;
    if (translation.empty()) {
        if (kinds.has(ProblemKind::Empty))
            out.push_back({ProblemKind::Empty, "not translated"});
        // Returns even when Empty was not asked for; otherwise the checks below would report the
        // punctuation or placeholders of a cell that is merely untranslated.
        return out;
    }
    // The calls from here on follow the order of ProblemKind, which the result promises; a new
    // check belongs at its enumerator's place.
    if (kinds.has(ProblemKind::Accelerator))
        checkAccelerator(native, translation, out);
    if (kinds.has(ProblemKind::Placeholders))
        checkPlaceholders(native, translation, out);
    if (kinds.has(ProblemKind::EndingPunctuation))
        checkEnding(native, translation, encoding, out);
    if (kinds.has(ProblemKind::SurroundingBlanks))
        checkBlanks(native, translation, out);
    if (kinds.has(ProblemKind::LineCount))
        checkLines(native, translation, out);
    // hasWords keeps texts such as "%d / %s" from being reported, since they have nothing to
    // translate.
    if (kinds.has(ProblemKind::IdenticalToNative) && translation == native && hasWords(native))
        out.push_back({ProblemKind::IdenticalToNative, "the same as the native string"});
    return out;
}

// No problems give an empty string. A detail may itself contain "; ", so the line cannot be split
// back into its problems.
std::string describeProblems(const std::vector<Problem>& problems) {
    std::string out;
    for (const auto& problem : problems) {
        if (!out.empty())
            out += "; ";
        out += problem.detail;
    }
    return out;
}

} // namespace brixo::checks
