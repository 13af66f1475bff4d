#include "editor/document/row.h"

#include <algorithm>
#include <cstring>

namespace brixo {

namespace {

void putLength(char* p, size_t length)
{
    const auto u = static_cast<uint32_t>(length);
    p[0] = char(u & 0xFF), p[1] = char(u >> 8 & 0xFF), p[2] = char(u >> 16 & 0xFF), p[3] = char(u >> 24 & 0xFF);
}

} // namespace

RowPtr Row::make(std::span<const std::string_view> cells)
{
    // One block: the pointers, then the cells one after the other.
    size_t bytes = cells.size() * sizeof(const char*);
    for (const auto& text : cells)
        bytes += 4 + text.size();
    auto row = std::make_shared<Row>();
    row->own_ = std::make_unique_for_overwrite<char[]>(bytes ? bytes : 1);
    auto** pointers = reinterpret_cast<const char**>(row->own_.get());
    char* p = row->own_.get() + cells.size() * sizeof(const char*);
    for (size_t c = 0; c < cells.size(); ++c) {
        pointers[c] = p;
        putLength(p, cells[c].size());
        if (!cells[c].empty())
            std::memcpy(p + 4, cells[c].data(), cells[c].size());
        p += 4 + cells[c].size();
    }
    row->cells_ = pointers;
    row->count_ = static_cast<uint32_t>(cells.size());
    return row;
}

RowPtr Row::make(std::initializer_list<std::string_view> cells)
{
    return make(std::span<const std::string_view>(cells.begin(), cells.size()));
}

std::vector<std::string_view> Row::cells(size_t atLeast) const
{
    std::vector<std::string_view> out(std::max<size_t>(count_, atLeast));
    for (size_t c = 0; c < count_; ++c)
        out[c] = cell(c);
    return out;
}

RowPtr Row::with(size_t slot, std::string_view text) const
{
    auto texts = cells(slot + 1);
    texts[slot] = text;
    return make(texts);
}

std::optional<std::string_view> Row::fileBytes(size_t n) const
{
    if (!plainLengths_)
        return std::nullopt;
    n = std::min<size_t>(n, count_);
    if (n == 0)
        return std::string_view();
    const std::string_view last = cell(n - 1);
    return std::string_view(cells_[0], static_cast<size_t>(last.data() + last.size() - cells_[0]));
}

std::shared_ptr<LoadedRows> LoadedRows::load(kevra::ByteBuffer bytes)
{
    kevra::WordListLayout layout;
    if (!kevra::layoutWordList(bytes.view(), layout))
        return nullptr;
    return adopt(std::move(bytes), std::move(layout));
}

std::shared_ptr<LoadedRows> LoadedRows::adopt(kevra::ByteBuffer bytes, kevra::WordListLayout layout)
{
    // Moving the buffer keeps its block where it is: the layout's pointers
    // stay good.
    auto loaded = std::make_shared<LoadedRows>();
    loaded->bytes_ = std::move(bytes);
    loaded->layout_ = std::move(layout);
    const size_t n = loaded->layout_.cellsPerRow();
    const size_t count = loaded->layout_.rowCount();
    loaded->rows_ = std::vector<Row>(count);
    const char* const* cells = loaded->layout_.cells.data();
    for (size_t j = 0; j < count; ++j) {
        Row& row = loaded->rows_[j];
        row.cells_ = cells + j * n;
        row.count_ = static_cast<uint32_t>(n);
        row.plainLengths_ = loaded->layout_.plainLengths;
    }
    return loaded;
}

} // namespace brixo
