/*
 * Keeps an ascending list of the document rows on display in step with insertions and removals,
 * and finds the place of a row in it. The lookups are binary searches, so every change has to
 * preserve that order.
 */
#include "editor/ui/filter/shown_rows.h"

#include <algorithm>

namespace brixo {

int ShownRows::shownBefore(int j) const
{
    return static_cast<int>(std::lower_bound(rows_.begin(), rows_.end(), j) - rows_.begin());
}

int ShownRows::shownAt(int j) const
{
    // With rows 2, 5 and 9 shown, row 5 is at 1; row 6 would also belong at 2, where 9 stands, so
    // it gives -1.
    const int at = shownBefore(j);
    return at < size() && rows_[static_cast<size_t>(at)] == j ? at : -1;
}

void ShownRows::inserted(int at, int count)
{
    const auto from = std::lower_bound(rows_.begin(), rows_.end(), at);
    // Shifting first makes the gap for the new numbers: 2, 5, 9 with two rows inserted at 5
    // becomes 2, 5, 6, 7, 11. The new rows are shown without any filter test.
    for (auto it = from; it != rows_.end(); ++it)
        *it += count;
    std::vector<int> fresh(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        fresh[static_cast<size_t>(i)] = at + i;
    rows_.insert(from, fresh.begin(), fresh.end());
}

void ShownRows::removed(int at, int count)
{
    const auto first = std::lower_bound(rows_.begin(), rows_.end(), at);
    const auto last = std::lower_bound(first, rows_.end(), at + count);
    const auto rest = rows_.erase(first, last);
    for (auto it = rest; it != rows_.end(); ++it)
        *it -= count;
}

void ShownRows::removed(const std::vector<int>& sorted)
{
    // One pass: each kept row moves up by the number of removed rows before it.
    size_t gone = 0;
    size_t out = 0;
    // Needs `sorted` ascending. With 2, 5, 9 shown and rows 3 and 5 removed, 2 stays, 5 goes and 9
    // becomes 7. Writing in place works because `out` never overtakes the row being read.
    for (const int j : rows_) {
        while (gone < sorted.size() && sorted[gone] < j)
            ++gone;
        if (gone < sorted.size() && sorted[gone] == j)
            continue;
        rows_[out++] = j - static_cast<int>(gone);
    }
    rows_.resize(out);
}

} // namespace brixo
