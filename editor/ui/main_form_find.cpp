// The find and filter bar: the grid shows the rows that pass, in the
// document's order. Every command keeps working on document rows (the model
// maps the shown rows to them), so a filter changes what the user sees and
// selects, never what a command does or a save writes.

#include "editor/ui/main_form.h"

#include "editor/document/checks/cell_checks.h"
#include "editor/ui/models/cell_spelling.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"
#include "editor/ui/widgets/find_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>

namespace brixo {

void TForm1::buildFindBar()
{
    FindBar1 = new FindBar(this);
    FindBar1->hide();
    PopupMenu5->addSeparator();
    FindItem = new QAction(QStringLiteral("Find..."), this);
    FindItem->setObjectName(QStringLiteral("FindItem"));
    PopupMenu5->addAction(FindItem);
    connect(FindItem, &QAction::triggered, this, &TForm1::showFindBar);

    strings_->setRowSelector([this] { return filteredRows(); });
    connect(FindBar1, &FindBar::criteriaChanged, this, &TForm1::applyFilter);
    connect(FindBar1, &FindBar::closeRequested, this, &TForm1::closeFindBar);
    // Ticking a language changes which rows are untranslated in the ticked ones.
    connect(languages_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (!FindBar1->isHidden() && FindBar1->UntranslatedBox->isChecked()
                    && (roles.isEmpty() || roles.contains(Qt::CheckStateRole)))
                    applyFilter();
            });
    // After an edit the rows on screen are no longer the last filter's
    // result, so the next filter looks at every row again.
    auto edited = [this] { filterNarrowable_ = false; updateFindCount(); };
    connect(strings_, &QAbstractItemModel::rowsInserted, this, edited);
    connect(strings_, &QAbstractItemModel::rowsRemoved, this, edited);
    connect(strings_, &QAbstractItemModel::modelReset, this, edited);
    connect(strings_, &QAbstractItemModel::dataChanged, this, edited);
    connect(strings_, &QAbstractItemModel::layoutChanged, this, edited);
}

void TForm1::showFindBar()
{
    const bool wasHidden = FindBar1->isHidden();
    FindBar1->show();
    FindBar1->FindEdit->setFocus();
    FindBar1->FindEdit->selectAll();
    // The bar keeps what it held when it was closed.
    if (wasHidden)
        applyFilter();
    updateFindCount();
}

void TForm1::closeFindBar()
{
    FindBar1->hide();
    applyFilter();
    RzListView2->setFocus();
}

std::optional<FilterCriteria> TForm1::activeFilter() const
{
    if (FindBar1->isHidden())
        return std::nullopt;
    FilterCriteria criteria = FindBar1->criteria();
    criteria.tickedLanguages = tickedLanguages();
    if (!criteria.active())
        return std::nullopt;
    return criteria;
}

std::vector<int> TForm1::rowsPassing(const FilterCriteria& criteria, const std::vector<int>* candidates) const
{
    return matchingRows(Document, criteria, Encoding, [this](int j) { return rowHasProblems(j); }, candidates);
}

std::optional<std::vector<int>> TForm1::filteredRows()
{
    std::optional<FilterCriteria> criteria = activeFilter();
    if (!criteria)
        return std::nullopt;
    // One more letter typed: only the rows on screen can still pass.
    const ShownRows* shown = strings_->shownRows();
    const bool narrow = filterNarrowable_ && shown && lastFilter_ && criteria->narrows(*lastFilter_);
    std::vector<int> rows = rowsPassing(*criteria, narrow ? &shown->rows() : nullptr);
    lastFilter_ = std::move(criteria);
    return rows;
}

std::vector<int> TForm1::filteredAmong(const std::vector<int>& candidates) const
{
    const std::optional<FilterCriteria> criteria = activeFilter();
    return criteria ? rowsPassing(*criteria, &candidates) : candidates;
}

void TForm1::applyFilter()
{
    // Filtering changes what is shown, not the list: the progress stays counted.
    const bool progressStale = progressStale_;
    strings_->refilter();
    progressStale_ = progressStale;
    filterNarrowable_ = strings_->isFiltered();
    updateFindCount();
}

void TForm1::updateFindCount()
{
    if (!FindBar1 || FindBar1->isHidden())
        return;
    if (FindBar1->UntranslatedBox->isChecked() && tickedLanguages().empty())
        FindBar1->showHint(Translate(QStringLiteral("Tick a language to see its untranslated strings")));
    else
        FindBar1->showCount(strings_->rowCount(), Document.rowCount(), Translate(QStringLiteral("%1 of %2 strings")));
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Escape that no part of the window wanted (dialogs and cell editors
    // keep their own) closes the bar, wherever the focus is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !FindBar1->isHidden()) {
        closeFindBar();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brixo

namespace brixo {

bool TForm1::rowHasProblems(int j) const
{
    const std::string_view native = Document.native(j);
    for (int k = 0; k < Document.languageCount(); ++k) {
        const std::string_view translation = Document.translation(j, k);
        if (!checks::checkCell(native, translation, Encoding, checks::KindSet::markers()).empty()
            || !spelling_->misspelt(k, native, translation, Encoding).empty())
            return true;
    }
    return false;
}

} // namespace brixo
