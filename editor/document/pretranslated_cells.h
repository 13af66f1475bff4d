#pragma once

// Which cells pre-translation filled and nobody has reviewed yet. Kept in
// memory only (the word list's file has no room for it), keyed by the row
// object: an edit makes a new row, so an edited cell loses its mark by
// itself, an undo brings back rows that never had one and a redo the
// marked ones.

#include "editor/document/row.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace brixo {

class PretranslatedCells {
public:
    void mark(const RowPtr& row, size_t slot);
    bool marked(const Row& row, size_t slot) const;
    void unmark(const Row& row, size_t slot);
    // `now` replaced `before` by an edit of the `edited` cells: the marks of
    // the other cells go over to it.
    void carry(const Row& before, const RowPtr& now, const std::vector<size_t>& edited);
    bool empty() const { return marks_.empty(); }
    void clear() { marks_.clear(); }

private:
    struct Marks {
        RowPtr row; // kept, so that its address names no other row
        std::vector<size_t> cells;
    };
    std::unordered_map<const Row*, Marks> marks_;
};

} // namespace brixo
