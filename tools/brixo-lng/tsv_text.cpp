/*
 * Converts a word list to lines of tab-separated readable text and back. Both writers settle the
 * list's encoding first, because the mark opening the first line depends on it, then hand the
 * shared line writers a function that turns one cell into text. The reader goes the other way: it
 * takes the encoding from that mark and unescapes the remaining cells with it.
 */
#include "tools/brixo-lng/tsv_text.h"

#include "tools/brixo-lng/cell_escape.h"
#include "tools/brixo-lng/cli.h"
#include "tools/brixo-lng/text_cells.h"

#include "editor/document/formats/list_text.h"

#include <vector>

namespace brixo::lng {

namespace {

constexpr std::string_view kWindows1252Mark = "#windows-1252";

} // namespace

std::string wordListToTextTsv(const kevra::WordListContents& contents)
{
    const auto encoding = formats::listEncoding(contents);
    std::string out;
    appendTsvLines(out, encoding == kevra::TextEncoding::Utf8 ? "#" : kWindows1252Mark, contents,
                   [encoding](std::string& to, std::string_view cell) { appendCellText(to, cell, encoding); });
    return out;
}

void writeTextTsv(ListRows& list, kevra::ByteSink& sink)
{
    // Every cell of a UTF-8 list is valid UTF-8: that is what makes it one.
    if (list.encoding() == kevra::TextEncoding::Utf8)
        writeTsvLines(sink, "#", list, putUtf8CellText);
    else
        writeTsvLines(sink, kWindows1252Mark, list, [](char* to, std::string_view cell) {
            return putCellText(to, cell, kevra::TextEncoding::Windows1252);
        });
}

kevra::WordListContents wordListFromTextTsv(std::string_view text)
{
    // Drops just one final newline, so that the end of the last line is not taken for the start of
    // another row.
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    const auto lines = splitOn(text, '\n');
    auto lineError = [](size_t line, const std::string& what) {
        return CliError("line " + std::to_string(line) + ": " + what);
    };
    const auto header = splitOn(lines[0], '\t');
    kevra::TextEncoding encoding;
    if (header[0] == "#")
        encoding = kevra::TextEncoding::Utf8;
    else if (header[0] == kWindows1252Mark)
        encoding = kevra::TextEncoding::Windows1252;
    else
        throw lineError(1, "the first line must start with '#' or '#windows-1252'");

    kevra::WordListContents contents;
    // The header sets the width for the whole text: "#", "en", "de" gives 3 cells, so two
    // languages and rows of three, the first cell included.
    const size_t cells = header.size();
    for (size_t l = 0; l < lines.size(); ++l) {
        const auto parts = splitOn(lines[l], '\t');
        if (parts.size() != cells)
            throw lineError(l + 1, "expected " + std::to_string(cells) + " cells, found " + std::to_string(parts.size()));
        // The cell count is checked outside this block, as its error already names the line;
        // errors from unescaping get their line number in the catch.
        try {
            if (l == 0) {
                // Starts at 1 because cell 0 holds the encoding mark, not a language.
                for (size_t c = 1; c < cells; ++c)
                    contents.languages.push_back(unescapeCellText(parts[c], encoding));
                continue;
            }
            std::vector<std::string> row;
            row.reserve(cells);
            for (const auto& p : parts)
                row.push_back(unescapeCellText(p, encoding));
            contents.rows.push_back(std::move(row));
        } catch (const CliError& e) {
            throw lineError(l + 1, e.what());
        }
    }
    return contents;
}

} // namespace brixo::lng
