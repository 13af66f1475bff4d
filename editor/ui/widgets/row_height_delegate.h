#pragma once

// Paints a list's cells as usual, with every row as tall as its first cell,
// the one with the icon. A tree view takes its uniform row height from the
// columns it can see, so without this the rows would shrink whenever the
// list is laid out again while scrolled to the right.

#include <QStyledItemDelegate>

namespace brixo {

class RowHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The first cell's height for the font and icon size it was found with.
    mutable int fontHeight_ = -1;
    mutable int iconHeight_ = -1;
    mutable int rowHeight_ = 0;
};

} // namespace brixo
