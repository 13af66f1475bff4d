/*
 * Raises the height hint of the columns after the first to the first cell's height, which is kept
 * between calls.
 */
#include "editor/ui/widgets/row_height_delegate.h"

#include <algorithm>

namespace brixo {

QSize RowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == 0)
        return size;
    const int fontHeight = option.fontMetrics.height();
    const int iconHeight = option.decorationSize.height();
    // One kept height serves every row, so rows of equal font and icon size count as equally tall.
    if (fontHeight != fontHeight_ || iconHeight != iconHeight_) {
        fontHeight_ = fontHeight;
        iconHeight_ = iconHeight;
        rowHeight_ = QStyledItemDelegate::sizeHint(option, index.siblingAtColumn(0)).height();
    }
    size.setHeight(std::max(size.height(), rowHeight_));
    return size;
}

} // namespace brixo
