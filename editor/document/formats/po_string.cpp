#include "editor/document/formats/po_string.h"

#include "kevra/core/codepage.h"

#include <unilbrk.h>
#include <uniwidth.h>

#include <vector>

namespace brixo::formats {

namespace {

constexpr int kWidth = 79; // gettext's page width

std::string_view escapeOf(char c)
{
    switch (c) {
    case '\\': return "\\\\";
    case '"': return "\\\"";
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\v': return "\\v";
    case '\0': return "\\000";
    }
    return {};
}

// One character of a line as written: where its escaped bytes end, the
// columns they take, whether a line may break before it, and whether it ends
// a line of its own (NEL, the line and paragraph separators), after which
// the columns count from the start again.
struct Unit {
    size_t end;
    int columns;
    bool breakBefore;
    bool endsLine;
};

// A piece of the text that ends after a \n or at the end, escaped.
struct Piece {
    std::string escaped;
    std::vector<Unit> units;
};

Piece escapePiece(std::string_view text)
{
    Piece piece;
    piece.escaped.reserve(text.size() + 8);
    piece.units.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const std::string_view escape = escapeOf(text[at]);
        int columns = 0;
        if (!escape.empty()) {
            piece.escaped.append(escape);
            columns = static_cast<int>(escape.size());
            ++at;
        } else {
            const size_t from = at;
            const char32_t c = kevra::decodeUtf8At(text, at);
            piece.escaped.append(text.substr(from, at - from));
            columns = c >= kevra::kStrayByteUnit ? 1 : std::max(uc_width(static_cast<ucs4_t>(c), "UTF-8"), 0);
        }
        piece.units.push_back({piece.escaped.size(), columns, false, false});
    }
    std::vector<char> chances(piece.escaped.size());
    u8_possible_linebreaks(reinterpret_cast<const uint8_t*>(piece.escaped.data()), piece.escaped.size(), "UTF-8",
                           chances.data());
    size_t start = 0;
    for (auto& unit : piece.units) {
        // A \n stays on the line it ends.
        const bool newline = piece.escaped.compare(start, unit.end - start, "\\n") == 0;
        unit.breakBefore = chances[start] == UC_BREAK_POSSIBLE && !newline;
        unit.endsLine = chances[start] == UC_BREAK_MANDATORY;
        start = unit.end;
    }
    return piece;
}

// Where the lines of a piece start, the first at `column` (after its opening
// quote): each line as long as fits with its closing quote, broken at the
// last chance; a line with no chance runs on to the first one after.
std::vector<size_t> lineStarts(const Piece& piece, int column)
{
    std::vector<size_t> starts{0};
    const auto& units = piece.units;
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t lastChance = kNone;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].breakBefore && i > starts.back())
            lastChance = i;
        if (column + units[i].columns + 1 > kWidth && lastChance != kNone) {
            starts.push_back(lastChance);
            i = lastChance;
            lastChance = kNone;
            column = 1;
        }
        column += units[i].columns;
        if (units[i].endsLine) {
            column = 1;
            lastChance = kNone;
        }
    }
    return starts;
}

void appendLines(std::string& out, const Piece& piece, const std::vector<size_t>& starts)
{
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t from = starts[k] == 0 ? 0 : piece.units[starts[k] - 1].end;
        const size_t to = k + 1 < starts.size() ? piece.units[starts[k + 1] - 1].end : piece.escaped.size();
        out.append("\"").append(piece.escaped, from, to - from).append("\"\n");
    }
}

} // namespace

std::string escapePoText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        const std::string_view escape = escapeOf(c);
        if (escape.empty())
            out += c;
        else
            out.append(escape);
    }
    return out;
}

void appendPoString(std::string& out, std::string_view keyword, std::string_view text)
{
    const size_t lineBreak = text.find('\n');
    const bool breaksInside = lineBreak != std::string_view::npos && lineBreak + 1 < text.size();
    if (!breaksInside) {
        // Escaped bytes are never fewer than columns: what fits in bytes fits.
        const std::string escaped = escapePoText(text);
        if (keyword.size() + 3 + escaped.size() <= static_cast<size_t>(kWidth)) {
            out.append(keyword).append(" \"").append(escaped).append("\"\n");
            return;
        }
        const Piece piece = escapePiece(text);
        const auto starts = lineStarts(piece, static_cast<int>(keyword.size()) + 2);
        if (starts.size() == 1) {
            out.append(keyword).append(" \"").append(piece.escaped).append("\"\n");
            return;
        }
    }
    out.append(keyword).append(" \"\"\n");
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        const Piece piece = escapePiece(text.substr(0, end));
        appendLines(out, piece, lineStarts(piece, 1));
        text.remove_prefix(end);
    }
}

} // namespace brixo::formats
