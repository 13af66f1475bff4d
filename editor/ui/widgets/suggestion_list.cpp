/*
 * Shows up to kMostShown suggestions in a list sized to fit them, hidden when there are none.
 * setEntries rebuilds the rows from its own copy of the entries in the same order, so a row's
 * index is also its index in entries_. Clicks, keys filtered from a watched field and the list's
 * own key presses all end in choose, which emits the entry's text.
 */
#include "editor/ui/widgets/suggestion_list.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace brixo {

SuggestionList::SuggestionList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("SuggestionList"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus); // the text keeps the keys; Alt+N reaches us through it
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { choose(indexOfTopLevelItem(item)); });
}

void SuggestionList::setEntries(const QString& nativeHeader, const QStringList& languages,
                                const std::vector<SuggestionEntry>& entries)
{
    clear();
    entries_.assign(entries.begin(), entries.begin() + std::min<size_t>(entries.size(), kMostShown));
    QStringList captions{QString(), QStringLiteral("%"), nativeHeader};
    captions += languages;
    setColumnCount(static_cast<int>(captions.size()));
    setHeaderLabels(captions);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const SuggestionEntry& e = entries_[i];
        QStringList cells{QStringLiteral("Alt+%1").arg(i + 1), QStringLiteral("%1%").arg(e.percent), e.native};
        cells += e.translations;
        auto* item = new QTreeWidgetItem(this, cells);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // A text cut short by its column's width can still be read whole in the tooltip.
        for (int c = 2; c < cells.size(); ++c)
            item->setToolTip(c, cells[c]);
    }
    for (int c = 0; c < 2; ++c)
        resizeColumnToContents(c);
    // The texts share what is left of the width.
    const int texts = columnCount() - 2;
    // With a viewport of 400 and first columns of 50 and 40, 310 is left, so two text columns get
    // 155 each; a narrow viewport still shares out 60.
    const int rest = std::max(60, viewport()->width() - columnWidth(0) - columnWidth(1));
    for (int c = 2; c < columnCount(); ++c)
        setColumnWidth(c, rest / std::max(1, texts));
    const int rowHeight = entries_.empty() ? fontMetrics().height() + 4 : sizeHintForRow(0);
    // The scroll bars are off, so the height has to hold every row; an empty list counts as one.
    setFixedHeight(header()->sizeHint().height() + rowHeight * std::max<int>(1, entryCount()) + 2 * frameWidth());
    setHidden(entries_.empty());
}

void SuggestionList::takeKeysFrom(QWidget* field)
{
    field->installEventFilter(this);
}

void SuggestionList::choose(int i)
{
    // A key beyond the last entry, or a negative index, emits nothing.
    if (i >= 0 && i < entryCount())
        emit chosen(entries_[static_cast<size_t>(i)].text);
}

int SuggestionList::choiceOf(const QKeyEvent* event) const
{
    // Alt+3 gives 2. The modifiers must be Alt alone, so Alt+Shift+3 gives -1, as does a key below
    // Key_1, where n is negative.
    const int n = event->key() - Qt::Key_1;
    return event->modifiers() == Qt::AltModifier && n >= 0 && n < kMostShown ? n : -1;
}

bool SuggestionList::eventFilter(QObject* watched, QEvent* event)
{
    // Alt+1..Alt+5 are taken before the field or the dialog's shortcuts see
    // them, with fewer entries too (the field would type the digit): the
    // override asks for the key press, which then chooses.
    const auto type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
        && choiceOf(static_cast<QKeyEvent*>(event)) >= 0) {
        event->accept();
        // The override comes before the press of the same stroke, so choosing on both would emit
        // twice.
        if (type == QEvent::KeyPress)
            choose(choiceOf(static_cast<QKeyEvent*>(event)));
        return true;
    }
    return QTreeWidget::eventFilter(watched, event);
}

void SuggestionList::keyPressEvent(QKeyEvent* event)
{
    if (const int n = choiceOf(event); n >= 0)
        choose(n);
    else
        QTreeWidget::keyPressEvent(event);
}

} // namespace brixo
