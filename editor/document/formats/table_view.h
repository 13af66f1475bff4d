#pragma once

// A word list's texts seen where they are, for the writers of the foreign
// formats: column 0 is the native strings, column k the translations into
// `languages[k - 1]`, UTF-8. Nothing is copied. The writers take a column's
// cells a block of rows at a time, which keeps the cost of the call off
// every cell.

#include "kevra/core/wordlist_file.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::formats {

struct TableView {
    std::vector<std::string> languages;
    size_t rows = 0;
    // Puts the cells of `column` in rows first .. first + count - 1 into out[0 .. count - 1].
    std::function<void(size_t column, size_t first, size_t count, std::string_view* out)> cells;

    std::string_view cell(size_t row, size_t column) const
    {
        std::string_view text;
        cells(column, row, 1, &text);
        return text;
    }
};

// A view of a table held in strings (a row shorter than the header reads as
// empty cells).
inline TableView viewOf(const kevra::WordListContents& contents)
{
    return {contents.languages, contents.rows.size(),
            [&rows = contents.rows](size_t c, size_t first, size_t count, std::string_view* out) {
                for (size_t j = first; j < first + count; ++j)
                    *out++ = c < rows[j].size() ? std::string_view(rows[j][c]) : std::string_view();
            }};
}

// Walks the rows a block at a time: `block(first, count)`.
template <typename Block>
void forEachBlock(size_t rows, Block&& block)
{
    constexpr size_t kRows = 256;
    for (size_t first = 0; first < rows; first += kRows)
        block(first, std::min(kRows, rows - first));
}

} // namespace brixo::formats
