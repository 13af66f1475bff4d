#include "editor/document/pretranslated_cells.h"

#include <algorithm>

namespace brixo {

void PretranslatedCells::mark(const RowPtr& row, size_t slot)
{
    Marks& m = marks_[row.get()];
    m.row = row;
    if (std::find(m.slots.begin(), m.slots.end(), slot) == m.slots.end())
        m.slots.push_back(slot);
}

bool PretranslatedCells::marked(const Row& row, size_t slot) const
{
    const auto it = marks_.find(&row);
    return it != marks_.end() && std::find(it->second.slots.begin(), it->second.slots.end(), slot)
                                     != it->second.slots.end();
}

void PretranslatedCells::unmark(const Row& row, size_t slot)
{
    const auto it = marks_.find(&row);
    if (it == marks_.end())
        return;
    auto& slots = it->second.slots;
    slots.erase(std::remove(slots.begin(), slots.end(), slot), slots.end());
    if (slots.empty())
        marks_.erase(it);
}

void PretranslatedCells::carry(const Row& before, const RowPtr& now, const std::vector<size_t>& edited)
{
    const auto it = marks_.find(&before);
    if (it == marks_.end() || now.get() == &before)
        return;
    const std::vector<size_t> slots = it->second.slots;
    for (const size_t slot : slots)
        if (std::find(edited.begin(), edited.end(), slot) == edited.end())
            mark(now, slot);
}

} // namespace brixo
