#pragma once

// Keeps a list view's columns as wide as their contents and, once there are
// two or more, stretches the last one over the width the others leave free
// (never below 5 pixels; nothing changes when the others fill the list).

#include <QObject>

class QTreeView;

namespace brixo {

class ColumnFitter : public QObject {
    Q_OBJECT
public:
    // How many rows beside the visible ones a fit measures: enough to look
    // right, few enough to stay quick on a hundred thousand rows.
    static constexpr int MeasuredRows = 200;
    static constexpr int MinStretchedWidth = 5;

    explicit ColumnFitter(QTreeView* view);

    void fit();            // every column to its contents, then stretch
    void growForRow(int row); // widen columns that this row's cells overflow
    void stretchLast();    // only the stretch

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* view_;
    // Kept apart from the view: the viewport still sends events while the
    // view is being destroyed, when it may no longer be asked for it.
    QWidget* viewport_;
    bool busy_ = false;
};

} // namespace brixo
