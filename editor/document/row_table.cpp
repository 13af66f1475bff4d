/*
 * Stores rows in shared blocks of 256 pointers and copies a block only when it is about to change.
 * set() and push_back() reach a block through writable(), which makes that copy; assign() and
 * erase() build new blocks instead. Index arithmetic finds a row by dividing by the block size, so
 * no block but the last may be short.
 */
#include "editor/document/row_table.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace brixo {

const RowPtr& RowTable::at(size_t j) const
{
    if (j >= size_)
        throw std::out_of_range("RowTable: no such row");
    return (*this)[j];
}

RowTable::Block& RowTable::writable(size_t block)
{
    auto& ptr = blocks_[block];
    // A count of 1 means this table alone holds the block. Otherwise the block is cloned, so the
    // other tables keep their rows.
    if (ptr.use_count() != 1)
        ptr = std::make_shared<Block>(*ptr);
    return *ptr;
}

void RowTable::set(size_t j, RowPtr row)
{
    if (j >= size_)
        throw std::out_of_range("RowTable: no such row");
    writable(j / kBlock)[j % kBlock] = std::move(row);
}

void RowTable::push_back(RowPtr row)
{
    // A multiple of 256 means that the last block is full or there is none yet.
    if (size_ % kBlock == 0) {
        blocks_.push_back(std::make_shared<Block>());
        blocks_.back()->reserve(kBlock);
    }
    writable(blocks_.size() - 1).push_back(std::move(row));
    ++size_;
}

void RowTable::assign(const std::vector<RowPtr>& rows)
{
    assign(std::vector<RowPtr>(rows));
}

void RowTable::assign(std::vector<RowPtr>&& rows)
{
    blocks_.clear();
    // Rounds up: 600 rows take (600 + 255) / 256 = 3 blocks, of 256, 256 and 88 rows.
    blocks_.reserve((rows.size() + kBlock - 1) / kBlock);
    for (size_t first = 0; first < rows.size(); first += kBlock) {
        const size_t last = std::min(first + kBlock, rows.size());
        blocks_.push_back(std::make_shared<Block>(std::make_move_iterator(rows.begin() + static_cast<long>(first)),
                                                  std::make_move_iterator(rows.begin() + static_cast<long>(last))));
    }
    size_ = rows.size();
    rows.clear();
}

void RowTable::erase(const std::vector<size_t>& indices)
{
    if (indices.empty())
        return;
    // Rows move only from the first removed one on, so work starts at its block: removing row 300
    // rebuilds from row 256.
    const size_t firstBlock = indices.front() / kBlock;
    std::vector<RowPtr> tail;
    tail.reserve(size_ - firstBlock * kBlock);
    auto gone = indices.begin();
    for (size_t j = firstBlock * kBlock; j < size_; ++j) {
        // One pass is enough because the indices ascend; a repeated or unordered one would stop
        // `gone` from advancing.
        if (gone != indices.end() && *gone == j) {
            ++gone;
            continue;
        }
        tail.push_back((*this)[j]);
    }
    // Cutting at a block boundary lets push_back() start a fresh block, which keeps the blocks
    // full. The rows survive the cut because `tail` holds them.
    blocks_.resize(firstBlock);
    size_ = firstBlock * kBlock;
    for (auto& row : tail)
        push_back(std::move(row));
}

void RowTable::clear()
{
    blocks_.clear();
    size_ = 0;
}

std::vector<RowPtr> RowTable::toVector() const
{
    std::vector<RowPtr> out;
    out.reserve(size_);
    for (const auto& block : blocks_)
        out.insert(out.end(), block->begin(), block->end());
    return out;
}

} // namespace brixo
