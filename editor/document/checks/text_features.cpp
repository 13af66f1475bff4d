// The features of a text that the checks compare: accelerators, placeholders,
// the punctuation at the end, line count.

#include "editor/document/checks/cell_checks.h"
#include "editor/document/checks/format_strings.h"

#include <cstring>

namespace brixo::checks {

// The loop stops one byte before the end, so a lone "&" at the end is no accelerator. "Save &&
// &Exit" gives true: the doubled pair is stepped over whole, then "&E" matches. "R & D" gives
// false, as a blank follows.
bool hasAccelerator(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        char next = text[i + 1];
        if (next == '&') {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        if (next != ' ' && next != '\t' && next != '\r' && next != '\n')
            return true;
    }
    return false;
}

// Copies each span into a string of its own, so the result outlives `text`; a directive that
// occurs twice is listed twice.
std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> found;
    for (const auto& span : placeholderSpans(text))
        found.emplace_back(text.substr(span.begin, span.end - span.begin));
    return found;
}

std::vector<TextSpan> placeholderSpans(std::string_view text) {
    std::vector<TextSpan> found;
    for (const auto& directive : formatDirectives(text))
        found.push_back({directive.begin, directive.end});
    return found;
}

// The views returned point at string literals, not into `text`, so they stay valid after it is
// gone.
std::string_view endingPunctuation(std::string_view text, kevra::TextEncoding encoding) {
    size_t end = text.size();
    // strchr also finds the NUL that ends its set, hence the separate test: without it, NUL bytes
    // would be trimmed like blanks.
    while (end > 0 && std::strchr(" \t\r\n", text[end - 1]) && text[end - 1] != '\0')
        --end;
    std::string_view t = text.substr(0, end);
    auto endsWith = [&](std::string_view tail) { return t.size() >= tail.size() && t.substr(t.size() - tail.size()) == tail; };
    // Tested ahead of the switch, which would report "Wait..." as a single full stop.
    if (endsWith("..."))
        return "...";
    if (encoding == kevra::TextEncoding::Utf8) {
        // The ellipsis character and the full-width marks of East Asian texts
        // end a sentence the same way as their ASCII forms.
        static constexpr struct { const char* bytes; const char* mark; } kWide[] = {
            {"\xE2\x80\xA6", "..."}, {"\xEF\xBC\x9F", "?"}, {"\xEF\xBC\x81", "!"},
            {"\xEF\xBC\x9A", ":"},   {"\xE3\x80\x82", "."}, {"\xEF\xBC\x8E", "."},
        };
        for (const auto& wide : kWide)
            if (endsWith(wide.bytes))
                return wide.mark;
    } else if (endsWith("\x85")) {
        // 0x85 is the ellipsis in the Windows code pages; in UTF-8 it can be the last byte of
        // another character, so it counts only here.
        return "...";
    }
    // A text of blanks alone ends here, as back() needs at least one byte.
    if (t.empty())
        return "";
    switch (t.back()) {
    case ':': return ":";
    case '?': return "?";
    case '!': return "!";
    case '.': return ".";
    default: return "";
    }
}

// Counts line breaks plus one, so "a\r\nb" and "a\n" both give 2.
int lineCount(std::string_view text) {
    if (text.empty())
        return 0;
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            ++lines;
        }
    }
    return lines;
}

} // namespace brixo::checks
