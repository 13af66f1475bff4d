// The features of a text that the checks compare: accelerators, placeholders,
// the punctuation at the end, line count.

#include "editor/document/checks/cell_checks.h"

#include <cstring>

namespace brixo::checks {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A printf conversion at `pos` (just after the "%"): flags, width, precision,
// length, conversion letter. The blank flag is left out: "100% sure" is prose.
size_t printfConversionEnd(std::string_view text, size_t pos) {
    size_t i = pos;
    while (i < text.size() && std::strchr("-+#0", text[i]) && text[i] != '\0')
        ++i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    while (i < text.size() && std::strchr("hlLzjt", text[i]) && text[i] != '\0')
        ++i;
    if (i < text.size() && std::strchr("diouxXeEfFgGaAcsp", text[i]) && text[i] != '\0')
        return i + 1;
    return std::string_view::npos;
}

} // namespace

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

std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> found;
    for (const auto& span : placeholderSpans(text))
        found.emplace_back(text.substr(span.begin, span.end - span.begin));
    return found;
}

std::vector<TextSpan> placeholderSpans(std::string_view text) {
    std::vector<TextSpan> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 1 < text.size() && text[i + 1] == '%') {
                ++i;
                continue;
            }
            size_t end = printfConversionEnd(text, i + 1);
            if (end == std::string_view::npos && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
                end = i + 2; // Qt's %1 .. %99
                while (end < text.size() && end < i + 3 && isDigit(text[end]))
                    ++end;
            }
            if (end != std::string_view::npos) {
                found.push_back({i, end});
                i = end - 1;
            }
        } else if (text[i] == '{') {
            size_t end = i + 1;
            while (end < text.size() && isDigit(text[end]))
                ++end;
            if (end > i + 1 && end < text.size() && text[end] == '}') {
                found.push_back({i, end + 1});
                i = end;
            }
        }
    }
    return found;
}

std::string_view endingPunctuation(std::string_view text, kevra::TextEncoding encoding) {
    size_t end = text.size();
    while (end > 0 && std::strchr(" \t\r\n", text[end - 1]) && text[end - 1] != '\0')
        --end;
    std::string_view t = text.substr(0, end);
    auto endsWith = [&](std::string_view tail) { return t.size() >= tail.size() && t.substr(t.size() - tail.size()) == tail; };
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
        return "...";
    }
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
