#pragma once

// Which rows of the document the strings grid shows while a filter is on:
// the document's row numbers in ascending order, so the grid keeps the
// document's order. Edits arrive in document rows and are carried over, so
// a row the user just added or changed stays in sight until the filter is
// applied again.

#include <cstddef>
#include <utility>
#include <vector>

namespace brixo {

class ShownRows {
public:
    explicit ShownRows(std::vector<int> rows) : rows_(std::move(rows)) {}

    int size() const { return static_cast<int>(rows_.size()); }
    int documentRow(int shown) const { return rows_[static_cast<size_t>(shown)]; }
    // The number of shown rows before document row j (where j would go).
    int shownBefore(int j) const;
    // The shown position of document row j, or -1 when it is not shown.
    int shownAt(int j) const;
    const std::vector<int>& rows() const { return rows_; }

    // Document rows [at, at + count) were inserted; they are shown.
    void inserted(int at, int count);
    // Document rows [at, at + count) were removed.
    void removed(int at, int count);
    // The given document rows (ascending, distinct) were removed.
    void removed(const std::vector<int>& sorted);
    // Document rows [at, at + count) were appended at the end; they are shown.
    void appended(int at, int count) { inserted(at, count); }

private:
    std::vector<int> rows_;
};

} // namespace brixo
