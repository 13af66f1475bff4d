/*
 * Sizes the columns of a QTreeView to their contents and gives the last of two or more the
 * leftover viewport width. Header resizes and viewport resize events both lead to stretchLast, and
 * busy_ keeps the resizes made here from re-entering it.
 */
#include "editor/ui/column_fitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeView>

namespace brixo {

ColumnFitter::ColumnFitter(QTreeView* view) : QObject(view), view_(view), viewport_(view->viewport())
{
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setResizeContentsPrecision(MeasuredRows);
    header->setMinimumSectionSize(MinStretchedWidth);
    viewport_->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this] { stretchLast(); });
}

void ColumnFitter::fit()
{
    {
        // Each width change emits sectionResized, which stretchLast ignores while busy_ is set.
        // The guard must end before the call below, or that call would be ignored too.
        QScopedValueRollback guard(busy_, true);
        const int columns = view_->model() ? view_->model()->columnCount() : 0;
        for (int c = 0; c < columns; ++c)
            view_->resizeColumnToContents(c);
    }
    stretchLast();
}

void ColumnFitter::growForRow(int row)
{
    if (!view_->model())
        return;
    const int columns = view_->model()->columnCount();
    bool grown = false;
    {
        QScopedValueRollback guard(busy_, true);
        // The stretched last column already fills what is free.
        const int last = columns >= 2 ? columns - 1 : columns;
        for (int c = 0; c < last; ++c) {
            // Columns are widened but not narrowed here, so a shorter text in the row leaves the
            // widths alone.
            const int wanted = view_->sizeHintForIndex(view_->model()->index(row, c)).width();
            if (wanted > view_->header()->sectionSize(c)) {
                view_->header()->resizeSection(c, wanted);
                grown = true;
            }
        }
    }
    if (grown)
        stretchLast();
}

void ColumnFitter::stretchLast()
{
    if (busy_ || !view_->model())
        return;
    const int columns = view_->model()->columnCount();
    if (columns < 2)
        return;
    QScopedValueRollback guard(busy_, true);
    QHeaderView* header = view_->header();
    int others = 0;
    for (int c = 0; c < columns - 1; ++c)
        others += header->sectionSize(c);
    // With a 400 pixel viewport and others at 280, the last column gets 120; at 397 it gets 5, not
    // 3; from 400 on it keeps its width.
    const int free = view_->viewport()->width() - others;
    if (free > 0)
        header->resizeSection(columns - 1, std::max(free, MinStretchedWidth));
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport_ && event->type() == QEvent::Resize)
        stretchLast();
    return QObject::eventFilter(watched, event);
}

} // namespace brixo
