/*
 * Sizes a tree view's columns from their contents and hands the leftover width to the last one.
 * contents_ keeps the width each column wants, apart from its current section width, so a
 * stretched column can later return to its own. Model signals lead to measuring, then widening,
 * then a fresh stretch. Resizing a section emits sectionResized, which calls stretchLast() again;
 * busy_ makes such nested calls return at once.
 */
#include "editor/ui/widgets/column_fitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace brixo {

ColumnFitter::ColumnFitter(QTreeView* view)
    : QObject(view), view_(view), header_(view->header()), viewport_(view->viewport())
{
    // Qt's own stretching would compete with stretchLast() for the last section's width.
    header_->setStretchLastSection(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setResizeContentsPrecision(MeasuredRows);
    header_->setMinimumSectionSize(MinStretchedWidth);
    viewport_->installEventFilter(this);
    // A column dragged by the user also arrives here, so the last one gives up or takes over the
    // difference.
    connect(header_, &QHeaderView::sectionResized, this, [this] { stretchLast(); });

    QAbstractItemModel* model = view->model();
    // Without a model nothing is connected and contents_ stays empty, so a model set later is not
    // followed.
    if (!model)
        return;
    contents_.assign(static_cast<size_t>(columnCount()), -1);
    // A reset keeps the header's sections, and their widths, while the
    // number of columns stays (a new document is fitted by whoever loads it).
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (columnCount() != static_cast<int>(contents_.size()))
            contents_.assign(static_cast<size_t>(columnCount()), -1);
    });
    connect(model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    columnsInserted(first, last);
            });
    connect(model, &QAbstractItemModel::columnsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    columnsRemoved(first, last);
            });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    growForRows(first, last);
            });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::DecorationRole))
                    growForRows(topLeft.row(), bottomRight.row());
            });
    // A new layout (a sort, many changed rows) brings other rows on screen.
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
        const auto [top, bottom] = visibleRows();
        growForRows(top, bottom);
    });
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal)
                    growForHeaders(first, last);
            });
}

int ColumnFitter::columnCount() const
{
    return view_->model() ? view_->model()->columnCount() : 0;
}

int ColumnFitter::contentsWidth(int column) const
{
    return column >= 0 && column < static_cast<int>(contents_.size()) ? contents_[static_cast<size_t>(column)] : -1;
}

void ColumnFitter::fit()
{
    {
        // The inner block ends the guard before stretchLast(), which would return without doing
        // anything while busy_ is set.
        QScopedValueRollback guard(busy_, true);
        const int columns = columnCount();
        contents_.assign(static_cast<size_t>(columns), -1);
        for (int c = 0; c < columns; ++c) {
            view_->resizeColumnToContents(c);
            // Recorded before the stretch, so the last column's own width is known too.
            contents_[static_cast<size_t>(c)] = header_->sectionSize(c);
        }
    }
    stretchLast();
}

void ColumnFitter::rebuildInPlace(const std::function<void()>& rebuild)
{
    // A reset sends the view back to the top. The old position is restored only after the layout,
    // because a scroll bar clamps values to its current range.
    const int scrolled = view_->verticalScrollBar()->value();
    rebuild();
    view_->doItemsLayout(); // the scroll range of the new rows
    view_->verticalScrollBar()->setValue(scrolled);
    const auto [top, bottom] = visibleRows();
    growForRows(top, bottom);
    stretchLast();
}

bool ColumnFitter::widen(int c, int wanted)
{
    if (c < 0 || c >= static_cast<int>(contents_.size()))
        return false;
    int& known = contents_[static_cast<size_t>(c)];
    // Remembered even when no resize follows, so that a stretched column has a width to go back
    // to. If 80 is known, the section stands at 120 and 100 is wanted, 100 is stored and the
    // section stays at 120.
    known = std::max(known, wanted);
    // The stretched last column already fills what is free.
    if (stretches() && c == columnCount() - 1)
        return false;
    if (wanted <= header_->sectionSize(c))
        return false;
    header_->resizeSection(c, wanted);
    return true;
}

std::pair<int, int> ColumnFitter::visibleRows() const
{
    const int rows = view_->model() ? view_->model()->rowCount() : 0;
    if (rows == 0)
        return {0, -1};
    const QModelIndex top = view_->indexAt(QPoint(0, 0));
    const QModelIndex bottom = view_->indexAt(QPoint(0, viewport_->height() - 1));
    // An invalid bottom index means the rows end above the lower edge, so the last row is taken.
    // The cap limits the range to MeasuredRows + 1 rows.
    const int first = top.isValid() ? top.row() : 0;
    const int last = bottom.isValid() ? bottom.row() : rows - 1;
    return {first, std::min(last, first + MeasuredRows)};
}

int ColumnFitter::measure(int column, int firstRow, int lastRow) const
{
    int wanted = 0;
    QAbstractItemModel* model = view_->model();
    for (int j = firstRow; j <= lastRow; ++j)
        wanted = std::max(wanted, view_->sizeHintForIndex(model->index(j, column)).width());
    return wanted;
}

void ColumnFitter::growForRow(int row)
{
    growForRows(row, row);
}

void ColumnFitter::growForRows(int first, int last)
{
    if (!view_->model() || first > last)
        return;
    // The rows on screen, and the first few of the run, which are those
    // that one edit changes.
    const auto [top, bottom] = visibleRows();
    // For a change of rows 0 to 999 with 500 to 530 on screen, rows 0 to 15 and 500 to 530 are
    // measured. When the two ranges overlap, the second starts after headLast so that no row is
    // measured twice.
    const int shownFirst = std::max(first, top);
    const int shownLast = std::min(last, bottom);
    const int headLast = std::min(last, first + MeasuredChangedRows - 1);
    bool grown = false;
    {
        QScopedValueRollback guard(busy_, true);
        for (int c = 0; c < columnCount(); ++c) {
            int wanted = measure(c, first, headLast);
            if (shownFirst <= shownLast)
                wanted = std::max(wanted, measure(c, std::max(shownFirst, headLast + 1), shownLast));
            // `|=` does not short-circuit, so widen() still runs for the columns after the first
            // one that grew.
            grown |= widen(c, wanted);
        }
    }
    if (grown)
        stretchLast();
}

void ColumnFitter::growForHeaders(int first, int last)
{
    if (header_->isHidden())
        return;
    bool grown = false;
    {
        QScopedValueRollback guard(busy_, true);
        for (int c = std::max(first, 0); c <= last && c < columnCount(); ++c)
            grown |= widen(c, header_->sectionSizeHint(c));
    }
    if (grown)
        stretchLast();
}

void ColumnFitter::columnsInserted(int first, int last)
{
    const int count = last - first + 1;
    // The -1 entries keep contents_ in step with the model's columns until each new one is
    // measured below.
    contents_.insert(contents_.begin() + std::min<int>(first, static_cast<int>(contents_.size())),
                     static_cast<size_t>(count), -1);
    {
        QScopedValueRollback guard(busy_, true);
        const auto [top, bottom] = visibleRows();
        // The visible rows are copied into the lambda by name because C++17 does not let it
        // capture structured bindings directly. A hidden header adds nothing to the width.
        auto ownWidth = [&, top = top, bottom = bottom](int c) {
            int width = header_->isHidden() ? 0 : header_->sectionSizeHint(c);
            if (top <= bottom)
                width = std::max(width, measure(c, top, bottom));
            return width;
        };
        for (int c = first; c <= last; ++c) {
            contents_[static_cast<size_t>(c)] = ownWidth(c);
            header_->resizeSection(c, contents_[static_cast<size_t>(c)]);
        }
        // The column before new ones at the end was stretched; it is no
        // longer the last, so it goes back to its own width.
        const int before = first - 1;
        // If column 2 was stretched to 400 with an own width of 90, adding column 3 at the end
        // puts it back to 90 and leaves the rest to the new one. A width still at -1 is measured
        // first.
        if (last == columnCount() - 1 && before >= 0 && count > 0) {
            int& own = contents_[static_cast<size_t>(before)];
            if (own < 0)
                own = ownWidth(before);
            header_->resizeSection(before, own);
        }
    }
    stretchLast();
}

void ColumnFitter::columnsRemoved(int first, int last)
{
    const int size = static_cast<int>(contents_.size());
    // The end is clamped to the entries that exist; afterwards the column that is now last takes
    // the free width.
    if (first < size)
        contents_.erase(contents_.begin() + first, contents_.begin() + std::min(last + 1, size));
    stretchLast();
}

void ColumnFitter::stretchLast()
{
    if (busy_ || !view_->model())
        return;
    const int columns = columnCount();
    if (columns < 2)
        return;
    QScopedValueRollback guard(busy_, true);
    int others = 0;
    for (int c = 0; c < columns - 1; ++c)
        others += header_->sectionSize(c);
    // With a viewport of 600 and the others at 450, the last gets 150; at 597 it gets the minimum
    // of 5. At 600 or more it keeps its width.
    const int free = view_->viewport()->width() - others;
    if (free > 0)
        header_->resizeSection(columns - 1, std::max(free, MinStretchedWidth));
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and goes on to the view. The viewport also resizes when a
    // vertical scroll bar appears or goes, which changes the free width.
    if (watched == viewport_ && event->type() == QEvent::Resize)
        stretchLast();
    return QObject::eventFilter(watched, event);
}

} // namespace brixo
