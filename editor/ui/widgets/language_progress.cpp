/*
 * Paints how far each language is translated beside its name in a view, and words the same figures
 * for tooltips. ProgressDelegate asks its source for the figures whenever it paints, measures or
 * explains a row, passing the row number as the language, so the rows must stand in the source's
 * order. HeaderProgressTips holds no figures: it finds the column under the mouse and asks its
 * callback for the text.
 */
#include "editor/ui/widgets/language_progress.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

namespace brixo {

namespace {

constexpr int BarWidth = 36;
constexpr int BarHeight = 6;
constexpr int Gap = 6;

int percent(const LanguageProgress& p)
{
    // Rounds down, so 4,999 of 5,000 is 99 and 100 appears only once everything is translated.
    // 100LL keeps the product from overflowing an int, and a total of 0 gives 0.
    return p.total > 0 ? static_cast<int>(100LL * p.translated / p.total) : 0;
}

} // namespace

QString progressCount(const LanguageProgress& progress)
{
    const QLocale locale;
    return locale.toString(progress.translated) + QStringLiteral(" / ") + locale.toString(progress.total);
}

QString progressSummary(const QString& name, const LanguageProgress& progress)
{
    return name + QLatin1Char(' ') + progressCount(progress) + QStringLiteral(" (")
           + QString::number(percent(progress)) + QStringLiteral("%)");
}

ProgressDelegate::ProgressDelegate(ProgressSource progress, QObject* parent)
    : QStyledItemDelegate(parent), progress_(std::move(progress))
{
}

void ProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The name gets the room it needs; the bar sits at the right edge and the
    // count, right-aligned, beside it while there is room for it. Short of
    // room the count gives way to the percentage, then to nothing; only then
    // is the name cut short. The tooltip always has it all.
    const LanguageProgress p = progress_(index.row());
    // The base class's hint covers the name, icon and check box alone; this class's own would add
    // the progress again.
    const int nameWidth = QStyledItemDelegate::sizeHint(option, index).width();
    const int barRoom = Gap + BarWidth + Gap;
    QString count;
    int countRoom = 0;
    // A name of 100, a count of 60 and a bar room of 48 need 214 pixels with the gap of 6. In a
    // row 180 wide that fails, but a percentage of 25 needs 179 and is taken.
    for (const QString& candidate : {progressCount(p), QString::number(percent(p)) + QLatin1Char('%')}) {
        const int room = Gap + option.fontMetrics.horizontalAdvance(candidate);
        if (nameWidth + room + barRoom <= option.rect.width()) {
            count = candidate;
            countRoom = room;
            break;
        }
    }
    const bool showCount = !count.isEmpty();
    const int reserved = barRoom + countRoom;

    QStyleOptionViewItem left = option;
    left.rect.setRight(option.rect.right() - reserved);
    QStyledItemDelegate::paint(painter, left, index);

    QStyleOptionViewItem rest = option;
    rest.rect.setLeft(left.rect.right() + 1);
    // This fills in text, icon and features from the model, so they must be cleared after it, not
    // before. The empty item then carries the row's background and selection on under the bar.
    initStyleOption(&rest, index);
    rest.text.clear();
    rest.icon = QIcon();
    rest.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    rest.features &= ~QStyleOptionViewItem::HasDisplay;
    rest.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &rest, painter, widget);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    if (showCount) {
        painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::PlaceholderText));
        const QRect textRect(rest.rect.left(), rest.rect.top(), rest.rect.width() - barRoom, rest.rect.height());
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignRight, count);
    }
    const QRect bar(rest.rect.right() - Gap - BarWidth, rest.rect.center().y() - BarHeight / 2, BarWidth, BarHeight);
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Mid));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(bar.adjusted(0, 0, -1, -1));
    // The inside of the frame is 34 pixels wide: 4,812 of 5,000 fills 32, and it is full only when
    // nothing is left to translate.
    const int filled = p.total > 0 ? static_cast<int>(static_cast<qint64>(BarWidth - 2) * p.translated / p.total) : 0;
    painter->fillRect(QRect(bar.left() + 1, bar.top() + 1, filled, BarHeight - 2),
                      selected ? pal.color(QPalette::HighlightedText) : QColor(0x3c, 0x9a, 0x3c));
    painter->restore();
}

QSize ProgressDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Adds up to just what paint() tests for, so a row of this width shows the full count.
    size.rwidth() += Gap + option.fontMetrics.horizontalAdvance(progressCount(progress_(index.row()))) + Gap
                     + BarWidth + Gap;
    return size;
}

bool ProgressDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(),
                       progressSummary(index.data(Qt::DisplayRole).toString(), progress_(index.row())), view);
    return true;
}

int ProgressDelegate::widthForName(const QAbstractItemView& view, const QString& name)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
                      | QStyleOptionViewItem::HasDecoration;
    option.text = name;
    option.decorationSize = view.iconSize();
    // The pixmap is never drawn; it only makes the style reserve the room of an icon.
    option.icon = QIcon(QPixmap(view.iconSize()));
    const QSize item = view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view);
    return item.width() + Gap + BarWidth + Gap;
}

HeaderProgressTips::HeaderProgressTips(QHeaderView* header, std::function<QString(int)> summary)
    : QObject(header), header_(header), summary_(std::move(summary))
{
    // A header is a scroll area, so its tooltip events reach the viewport.
    header->viewport()->installEventFilter(this);
}

bool HeaderProgressTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The index is logical, so a moved column keeps its own text. Column 0 and -1, the space
        // past the last column, fall through to the usual handling.
        const int section = header_->logicalIndexAt(help->pos());
        if (section >= 1) {
            QToolTip::showText(help->globalPos(), summary_(section), header_->viewport());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brixo
