#include "editor/document/pascal_scan.h"

#include "editor/document/text_lines.h"

#include "kevra/core/file_bytes.h"

namespace brixo {

namespace {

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

SourceScanner::SourceScanner(const WordList& list) : snapshot_(list.saveState()), present_(snapshot_.Rows.size())
{
    for (const auto& row : snapshot_.Rows)
        present_.insert(row->native);
}

std::vector<std::string> SourceScanner::scanText(std::string_view bytes)
{
    std::vector<std::string> added;
    for (auto line : textLines(bytes))
        forEachLiteral(line, [&](std::string_view lit) {
            if (present_.contains(lit))
                return;
            present_.insert(found_.emplace_back(lit));
            added.emplace_back(lit);
        });
    return added;
}

std::vector<std::string> SourceScanner::scanFile(const std::string& path)
{
    return scanText(kevra::readFileBytes(path));
}

} // namespace brixo
