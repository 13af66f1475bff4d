#pragma once

// Keeps a list view's columns as wide as their contents and, once there are
// two or more, stretches the last one over the width the others leave free
// (never below 5 pixels; nothing changes when the others fill the list).
//
// A full fit measures a few hundred rows and is kept for a new document.
// Between fits the columns follow the model's notices at the cost of the
// rows they name: rows that arrive or change and headers that change widen
// their columns when they need it (columns never shrink under the user's
// eyes), a new column gets its own width, and a column that stops being the
// last gets its own width back.

#include <QObject>

#include <functional>
#include <vector>

class QHeaderView;
class QModelIndex;
class QTreeView;

namespace brixo {

class ColumnFitter : public QObject {
    Q_OBJECT
public:
    // How many rows beside the visible ones a fit measures: enough to look
    // right, few enough to stay quick on a hundred thousand rows.
    static constexpr int MeasuredRows = 200;
    // How many rows of a changed run outside the visible ones are measured.
    static constexpr int MeasuredChangedRows = 16;
    static constexpr int MinStretchedWidth = 5;

    // The view already shows its model; the fitter follows that model.
    explicit ColumnFitter(QTreeView* view);

    void fit();            // every column to its contents, then stretch
    // Runs `rebuild`, which resets the model, and keeps the view's place in
    // the list; the rows then on screen widen their columns where they need
    // it. (Across a reset the same columns keep their widths.)
    void rebuildInPlace(const std::function<void()>& rebuild);
    void growForRow(int row); // widen columns that this row's cells overflow
    void growForRows(int first, int last);
    void growForHeaders(int first, int last);
    void stretchLast();    // only the stretch

    // The width a column's contents want, as last measured (-1: never).
    int contentsWidth(int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void columnsInserted(int first, int last);
    void columnsRemoved(int first, int last);
    // Takes `wanted` as column c's contents width if wider than known, and
    // widens the column to it unless it is the stretched last one. True when
    // a section was resized.
    bool widen(int c, int wanted);
    int measure(int column, int firstRow, int lastRow) const;
    std::pair<int, int> visibleRows() const; // first > last when none
    int columnCount() const;
    bool stretches() const { return columnCount() >= 2; }

    QTreeView* view_;
    QHeaderView* header_;
    // Kept apart from the view: the viewport still sends events while the
    // view is being destroyed, when it may no longer be asked for it.
    QWidget* viewport_;
    std::vector<int> contents_; // per column, the width its contents want
    bool busy_ = false;
};

} // namespace brixo
