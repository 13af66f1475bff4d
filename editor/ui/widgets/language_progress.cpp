#include "editor/ui/widgets/language_progress.h"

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

int ProgressDelegate::reservedWidth(const QStyleOptionViewItem& option, const LanguageProgress& progress) const
{
    return Gap + option.fontMetrics.horizontalAdvance(progressCount(progress)) + Gap + BarWidth + Gap;
}

void ProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const LanguageProgress p = progress_(index.row());
    const int reserved = reservedWidth(option, p);
    // The name (with its box and picture) as usual, in what is left.
    QStyleOptionViewItem left = option;
    left.rect.setRight(option.rect.right() - reserved);
    QStyledItemDelegate::paint(painter, left, index);

    QStyleOptionViewItem rest = option;
    rest.rect.setLeft(left.rect.right() + 1);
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
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::PlaceholderText));
    const QRect textRect(rest.rect.left() + Gap, rest.rect.top(), rest.rect.width() - 3 * Gap - BarWidth,
                         rest.rect.height());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignRight, progressCount(p));
    const QRect bar(rest.rect.right() - Gap - BarWidth, rest.rect.center().y() - BarHeight / 2, BarWidth, BarHeight);
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Mid));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(bar.adjusted(0, 0, -1, -1));
    const int filled = p.total > 0 ? static_cast<int>(static_cast<qint64>(BarWidth - 2) * p.translated / p.total) : 0;
    painter->fillRect(QRect(bar.left() + 1, bar.top() + 1, filled, BarHeight - 2),
                      selected ? pal.color(QPalette::HighlightedText) : QColor(0x3c, 0x9a, 0x3c));
    painter->restore();
}

QSize ProgressDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += reservedWidth(option, progress_(index.row()));
    return size;
}

HeaderProgressTips::HeaderProgressTips(QHeaderView* header, std::function<QString(int)> summary)
    : QObject(header), header_(header), summary_(std::move(summary))
{
    header->viewport()->installEventFilter(this);
}

bool HeaderProgressTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int section = header_->logicalIndexAt(help->pos());
        if (section >= 1) {
            QToolTip::showText(help->globalPos(), summary_(section), header_->viewport());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brixo
