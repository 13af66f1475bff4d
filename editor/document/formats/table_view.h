#pragma once

// A word list's texts seen where they are, for the writers of the foreign
// formats: `cell(j, 0)` is row j's native string, `cell(j, k)` its
// translation into `languages[k - 1]`, UTF-8. Nothing is copied.

#include "kevra/core/wordlist_file.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brixo::formats {

struct TableView {
    std::vector<std::string> languages;
    size_t rows = 0;
    std::function<std::string_view(size_t row, size_t column)> cell;
};

// A view of a table held in strings (a row shorter than the header reads as
// empty cells).
inline TableView viewOf(const kevra::WordListContents& contents)
{
    return {contents.languages, contents.rows.size(), [&rows = contents.rows](size_t j, size_t c) {
                return c < rows[j].size() ? std::string_view(rows[j][c]) : std::string_view();
            }};
}

} // namespace brixo::formats
