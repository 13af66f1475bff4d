/*
 * Collects the literals of source text that are not known yet. The index holds views, not copies,
 * so the snapshot and the kept sources must live as long as it does.
 */
#include "editor/document/pascal_scan.h"

#include "editor/document/text_lines.h"

#include "kevra/core/file_bytes.h"

namespace brixo {

namespace {

// The text 'It''s' gives It, then s. An unclosed literal sets p past the line's end, which ends
// the loop.
template <typename Take>
void forEachLiteral(std::string_view line, Take&& take)
{
    size_t p = 0;
    while (p < line.size()) {
        if (line[p] != '\'') {
            ++p;
            continue;
        }
        const size_t close = line.find('\'', p + 1);
        const size_t end = close == std::string_view::npos ? line.size() : close;
        if (end > p + 1)
            take(line.substr(p + 1, end - p - 1));
        p = end + 1;
    }
}

} // namespace

std::vector<std::string> pascalLiterals(std::string_view line)
{
    std::vector<std::string> out;
    forEachLiteral(line, [&](std::string_view lit) { out.emplace_back(lit); });
    return out;
}

// present_ is sized from snapshot_, which is declared, and so initialised, before it.
SourceScanner::SourceScanner(const WordList& list) : snapshot_(list.saveState()), present_(snapshot_.Rows.size())
{
    std::vector<std::string_view> natives;
    natives.reserve(snapshot_.Rows.size());
    for (const auto& row : snapshot_.Rows)
        natives.push_back(row->native());
    present_.insertAll(natives, [](size_t) {});
}

std::vector<std::string> SourceScanner::scanText(std::string_view bytes, LineEnds ends)
{
    // The views must point into this copy, as the caller's bytes may be gone by the next scan. A
    // deque does not move its elements when it grows at the end, so earlier views stay valid.
    const std::string& source = sources_.emplace_back(bytes);
    std::vector<std::string_view> literals;
    for (auto line : textLines(source, ends))
        forEachLiteral(line, [&](std::string_view lit) { literals.push_back(lit); });
    std::vector<std::string> added;
    present_.insertAll(literals, [&](size_t i) { added.emplace_back(literals[i]); });
    return added;
}

std::vector<std::string> SourceScanner::scanFile(const std::string& path, LineEnds ends)
{
    // The file is read before scanText starts, so a failed read leaves the scanner unchanged.
    return scanText(kevra::readFileBytes(path), ends);
}

} // namespace brixo
