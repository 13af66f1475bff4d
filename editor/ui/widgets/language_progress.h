#pragma once

// Progress per language where the user looks for it: beside each name in
// the languages list (the count and a small bar) and in the tooltips of the
// grid's language column headers. The name stays the item's own text; the
// progress is painted beside it.

#include <QObject>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class QHeaderView;

namespace brixo {

struct LanguageProgress {
    int translated = 0;
    int total = 0;
};

// "4,812 / 5,000" in the user's number format.
QString progressCount(const LanguageProgress& progress);
// "DE 4,812 / 5,000 (96%)".
QString progressSummary(const QString& name, const LanguageProgress& progress);

using ProgressSource = std::function<LanguageProgress(int language)>;

class ProgressDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ProgressDelegate(ProgressSource progress, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The row's progress in words, as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // How wide a row of `view` must be to show `name` whole beside the bar
    // (the count goes first when the room is short).
    static int widthForName(const QAbstractItemView& view, const QString& name);

private:
    ProgressSource progress_;
};

// Shows a language column's progress as its header's tooltip.
class HeaderProgressTips : public QObject {
    Q_OBJECT
public:
    // `summary` gives the text for grid column `section` (1 and up).
    HeaderProgressTips(QHeaderView* header, std::function<QString(int section)> summary);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHeaderView* header_;
    std::function<QString(int)> summary_;
};

} // namespace brixo
