/*
 * Keeps, for each marked row object, the slots that still carry a mark, in entries that also hold
 * the row itself. A slot is listed once at most, and an entry goes away with its last slot. When
 * an edit replaces a row, carry() copies marks to the new one and leaves the old entry alone, so
 * the old row still has its marks if it returns.
 */
#include "editor/document/pretranslated_cells.h"

#include <algorithm>

namespace brixo {

void PretranslatedCells::mark(const RowPtr& row, size_t slot)
{
    Marks& m = marks_[row.get()];
    m.row = row;
    if (std::find(m.cells.begin(), m.cells.end(), slot) == m.cells.end())
        m.cells.push_back(slot);
}

bool PretranslatedCells::marked(const Row& row, size_t slot) const
{
    const auto it = marks_.find(&row);
    return it != marks_.end() && std::find(it->second.cells.begin(), it->second.cells.end(), slot)
                                     != it->second.cells.end();
}

void PretranslatedCells::unmark(const Row& row, size_t slot)
{
    const auto it = marks_.find(&row);
    if (it == marks_.end())
        return;
    auto& cells = it->second.cells;
    cells.erase(std::remove(cells.begin(), cells.end(), slot), cells.end());
    // An entry without slots would keep its row alive and make empty() answer false.
    if (cells.empty())
        marks_.erase(it);
}

void PretranslatedCells::carry(const Row& before, const RowPtr& now, const std::vector<size_t>& edited)
{
    const auto it = marks_.find(&before);
    if (it == marks_.end() || now.get() == &before)
        return;
    // mark() may insert into marks_ and rehash it, which invalidates the iterator, so the loop
    // walks a copy. With slots 1 and 3 marked and 3 edited, only 1 goes over.
    const std::vector<size_t> cells = it->second.cells;
    for (const size_t slot : cells)
        if (std::find(edited.begin(), edited.end(), slot) == edited.end())
            mark(now, slot);
}

} // namespace brixo
