#pragma once

// The rows of a word list, kept in blocks of row pointers that copies share.
// Copying a table copies one pointer per block; changing a row first copies
// the block that holds it when another table still shares that block. So an
// undo snapshot of 100,000 rows costs a few hundred pointer copies, and the
// edit after it copies one block and one row.
//
// Not for use from several threads at once.

#include "editor/document/row.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace brixo {

class RowTable {
public:
    RowTable() = default;
    explicit RowTable(const std::vector<RowPtr>& rows) { assign(rows); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const RowPtr& operator[](size_t j) const { return (*blocks_[j / kBlock])[j % kBlock]; }
    const RowPtr& at(size_t j) const;

    void set(size_t j, RowPtr row);
    void push_back(RowPtr row);
    void assign(const std::vector<RowPtr>& rows);
    void assign(std::vector<RowPtr>&& rows); // takes the pointers over
    // Removes the rows at these indices (ascending, no repeats, all in
    // range); the blocks before the first stay shared.
    void erase(const std::vector<size_t>& indices);
    void clear();

    std::vector<RowPtr> toVector() const;

    // How many rows from j on `other` holds in the very same block (so they
    // are the same rows): the rest of j's block when j starts one and that
    // block is shared, else 0. Lets a copy tell cheaply what changed.
    size_t sharedRunAt(const RowTable& other, size_t j) const
    {
        const size_t b = j / kBlock;
        if (j % kBlock != 0 || b >= blocks_.size() || b >= other.blocks_.size() || blocks_[b] != other.blocks_[b])
            return 0;
        return blocks_[b]->size();
    }

private:
    static constexpr size_t kBlock = 256;
    using Block = std::vector<RowPtr>;

    Block& writable(size_t block);

    // Every block but the last holds exactly kBlock rows.
    std::vector<std::shared_ptr<Block>> blocks_;
    size_t size_ = 0;
};

} // namespace brixo
