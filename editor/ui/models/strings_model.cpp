/*
 * Presents a WordList to Qt views as a table, optionally narrowed to the rows held in shown_. The
 * document lives outside the model: the edits that take a callback run it between Qt's "about to"
 * and "done" signals, so views can bring selections and scroll state along. Notices arrive in
 * document rows and are turned into shown rows before a view hears of them; while shown_ is empty
 * the two numberings coincide. data() goes the other way, from a shown row to its document row,
 * and then decodes and decorates the cell.
 */
#include "editor/ui/models/strings_model.h"

#include "editor/document/word_list.h"
#include "editor/ui/models/cell_problems.h"
#include "editor/ui/models/cell_spelling.h"

#include <QColor>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace brixo {

StringsModel::StringsModel(const WordList& words, QObject* parent)
    : QAbstractTableModel(parent), words_(words)
{
}

void StringsModel::setIcons(const QIcon& language, const QIcon& string)
{
    languageIcon_ = language;
    stringIcon_ = string;
}

void StringsModel::setNativeHeader(const QString& text)
{
    nativeHeader_ = text;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void StringsModel::select()
{
    if (!select_)
        return;
    // The selector runs while shown_ still holds the previous result, so it can build on it; only
    // then is that result dropped. No value means every row is shown, whereas an empty vector
    // shows none.
    std::optional<std::vector<int>> rows = select_();
    shown_.reset();
    if (rows)
        shown_.emplace(std::move(*rows));
}

void StringsModel::reload()
{
    beginResetModel();
    // The rows shown so far belong to the list that went: the filter must
    // not take them for the candidates of a narrower search.
    shown_.reset();
    select();
    endResetModel();
}

void StringsModel::refilter()
{
    // Unlike reload(), this leaves shown_ in place for the selector, since the document rows it
    // names are still the same.
    beginResetModel();
    select();
    endResetModel();
}

void StringsModel::rowsAppended(int first, int last)
{
    // The new rows come after the last shown one and are shown without asking the filter. With 3
    // of 10 rows shown, appending document rows 10 to 11 announces model rows 3 to 4.
    const int at = shown_ ? shown_->size() : first;
    beginInsertRows({}, at, at + last - first);
    if (shown_)
        shown_->appended(first, last - first + 1);
    endInsertRows();
}

void StringsModel::appendRows(int count, const std::function<void()>& change)
{
    insertRows(words_.rowCount(), count, change);
}

void StringsModel::insertRows(int first, int count, const std::function<void()>& change)
{
    // An empty range must not reach beginInsertRows, which expects last >= first, but the caller's
    // change still has to happen.
    if (count <= 0) {
        change();
        return;
    }
    // Taken before change(), while shown_ and the document still agree. With document rows 2, 5
    // and 9 shown, two rows inserted at 6 are announced as model rows 2 and 3.
    const int at = shown_ ? shown_->shownBefore(first) : first;
    beginInsertRows({}, at, at + count - 1);
    change();
    // shown_ has to be up to date before endInsertRows, because views ask rowCount() again from
    // that signal.
    if (shown_)
        shown_->inserted(first, count);
    endInsertRows();
}

void StringsModel::removeRowRange(int first, int count, const std::function<void()>& change)
{
    if (count <= 0) {
        change();
        return;
    }
    // Only the shown part of the range is announced. With rows 2, 5 and 9 shown, removing document
    // rows 3 to 6 gives from 1 and to 2, so model row 1 goes. When no row of the range is shown,
    // views hear nothing, yet shown_ is still told because later rows get new numbers.
    if (shown_) {
        const int from = shown_->shownBefore(first);
        const int to = shown_->shownBefore(first + count);
        if (from < to)
            beginRemoveRows({}, from, to - 1);
        change();
        shown_->removed(first, count);
        if (from < to)
            endRemoveRows();
        return;
    }
    beginRemoveRows({}, first, first + count - 1);
    change();
    endRemoveRows();
}

void StringsModel::removeRows(const std::vector<int>& rows,
                              const std::function<void(const std::vector<int>&)>& remove)
{
    // Contiguous runs, removed from the last so earlier indices stay valid;
    // each run costs the document a pass over its rows, so more than a few
    // are cheaper as one reset.
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Each pair holds the first and last row of a run, both inclusive: 7, 3, 4, 3 becomes (3,4)
    // and (7,7).
    std::vector<std::pair<int, int>> runs;
    for (int j : sorted) {
        if (!runs.empty() && runs.back().second + 1 == j)
            runs.back().second = j;
        else
            runs.emplace_back(j, j);
    }
    constexpr size_t kMaxRuns = 4;
    if (runs.size() > kMaxRuns) {
        beginResetModel();
        // On this path `remove` gets all the rows in one call, ascending and without duplicates,
        // not one call per run.
        remove(sorted);
        if (shown_)
            shown_->removed(sorted);
        endResetModel();
        return;
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        std::vector<int> run;
        for (int j = it->first; j <= it->second; ++j)
            run.push_back(j);
        removeRowRange(it->first, it->second - it->first + 1, [&] { remove(run); });
    }
}

void StringsModel::appendColumn(const std::function<void()>& change)
{
    // Column 0 is the native string, so with two languages the count is 3 and the new language
    // becomes column 3. The count is read before `change` adds the language.
    insertColumn(columnCount(), change);
}

void StringsModel::insertColumn(int column, const std::function<void()>& change)
{
    beginInsertColumns({}, column, column);
    change();
    endInsertColumns();
}

void StringsModel::removeColumn(int column, const std::function<void()>& change)
{
    beginRemoveColumns({}, column, column);
    change();
    endRemoveColumns();
}

void StringsModel::headerChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void StringsModel::rowChanged(int j)
{
    rowsChanged(j, j);
}

void StringsModel::rowsChanged(int first, int last)
{
    // Narrows the range to its shown rows: with 2, 5 and 9 shown, a change to 3 to 9 becomes model
    // rows 1 to 2. The filter is not asked again, so an edited row stays shown even if its new
    // text would no longer match.
    if (shown_) {
        const int from = shown_->shownBefore(first);
        const int to = shown_->shownBefore(last + 1);
        if (from == to)
            return;
        first = from;
        last = to - 1;
    }
    // A tree view works out what a data change covers row by row, each row
    // found by a search; past a few hundred rows a new layout is far cheaper.
    constexpr int MaxChangedRows = 256;
    if (last - first + 1 > MaxChangedRows) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        return;
    }
    emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
}

void StringsModel::reorderRows(const std::function<void()>& sort)
{
    if (!shown_) {
        sort();
        rowsReordered();
        return;
    }
    // Rows are shared objects that keep their address through a sort.
    std::unordered_set<const Row*> shown;
    // The numbers in shown_ mean nothing once the document is sorted, so the shown rows are
    // remembered by address beforehand.
    for (const int j : shown_->rows())
        shown.insert(&words_.row(j));
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    sort();
    // Scanning in the new order yields the same rows with ascending numbers. Their count is
    // unchanged, as a layout change requires.
    std::vector<int> rows;
    rows.reserve(shown.size());
    for (int j = 0; j < words_.rowCount(); ++j)
        if (shown.count(&words_.row(j)))
            rows.push_back(j);
    shown_.emplace(std::move(rows));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StringsModel::replaceRows(const std::function<void()>& change, const RowTest& passes)
{
    // Without a filter there is no set of shown rows to carry over, and `change` runs with no
    // signal from here.
    if (!shown_) {
        change();
        return;
    }
    // Rows are shared objects: a row that both states hold is the same
    // object in both, an edited one a new object.
    const int count = words_.rowCount();
    std::unordered_map<const Row*, bool> before; // each row of the old state: shown?
    before.reserve(static_cast<size_t>(count));
    // After change() these old pointers serve only as keys to compare; they are not dereferenced,
    // since their rows may be gone.
    std::vector<const Row*> oldRows(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        oldRows[static_cast<size_t>(j)] = &words_.row(j);
        before.emplace(&words_.row(j), false);
    }
    for (const int j : shown_->rows())
        before[&words_.row(j)] = true;
    // Persistent indexes, such as a view's selection, are tied to row objects while the old
    // numbering still holds.
    const QModelIndexList persistent = persistentIndexList();
    std::vector<const Row*> persistentRows;
    for (const QModelIndex& index : persistent)
        persistentRows.push_back(&words_.row(shown_->documentRow(index.row())));

    emit layoutAboutToBeChanged();
    change();
    std::unordered_set<const Row*> after;
    after.reserve(static_cast<size_t>(words_.rowCount()));
    for (int j = 0; j < words_.rowCount(); ++j)
        after.insert(&words_.row(j));
    std::vector<int> rows;
    std::vector<int> fresh;
    for (int j = 0; j < words_.rowCount(); ++j) {
        const Row* row = &words_.row(j);
        if (const auto it = before.find(row); it != before.end()) {
            if (it->second)
                rows.push_back(j);
            continue;
        }
        // Decides for a row the old state did not have. Say the old rows are A, B, C with A and C
        // shown. If the new ones are A2, B, C, then A2 stands where the shown A vanished and is
        // shown. If they are C, B, A2, the old row at that place was C, which still exists, so A2
        // goes to `passes`.
        const Row* old = j < count ? oldRows[static_cast<size_t>(j)] : nullptr;
        if (old && !after.count(old) && before[old])
            rows.push_back(j);
        else
            fresh.push_back(j);
    }
    // Asked after change(), so the numbers in `fresh` refer to the new state; the later sort puts
    // the rows let through among the kept ones.
    const std::vector<int> passed = fresh.empty() ? std::vector<int>() : passes(fresh);
    rows.insert(rows.end(), passed.begin(), passed.end());
    std::sort(rows.begin(), rows.end());
    shown_.emplace(std::move(rows));

    std::unordered_map<const Row*, int> shownAt;
    for (int r = 0; r < shown_->size(); ++r)
        shownAt.emplace(&words_.row(shown_->documentRow(r)), r);
    QModelIndexList moved;
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        // index() rejects rows beyond rowCount(), so shown_ must already hold the new rows. A row
        // no longer shown gets an invalid index, which removes it from selections.
        const auto it = shownAt.find(persistentRows[static_cast<size_t>(i)]);
        moved << (it == shownAt.end() ? QModelIndex() : index(it->second, persistent[i].column()));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged();
}

void StringsModel::textsChanged()
{
    // An empty document would give the range 0 to -1.
    if (words_.rowCount() > 0)
        rowsChanged(0, words_.rowCount() - 1);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void StringsModel::rowsReordered()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int StringsModel::rowCount(const QModelIndex& parent) const
{
    // Under a valid parent there is nothing: this is a flat table, and a tree view would otherwise
    // look for children.
    return parent.isValid() ? 0 : shown_ ? shown_->size() : words_.rowCount();
}

int StringsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + words_.languageCount();
}

void StringsModel::setReviewNotes(const QString& pretranslated, const QString& other)
{
    pretranslatedNote_ = pretranslated;
    reviewNote_ = other;
}

QVariant StringsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() > words_.languageCount())
        return {};
    const int c = index.column();
    const int j = documentRow(index.row());
    // Gives the lambda below an object to return by reference when no spelling source is set.
    static const std::vector<QString> noWords;
    // Deferred because only translation tooltips and markers need it; fetching a cell's text for
    // display does no spelling lookup. It subtracts 1 from the column and must therefore not be
    // called for column 0.
    const auto misspelt = [&]() -> const std::vector<QString>& {
        return spelling_ ? spelling_->misspelt(c - 1, words_.native(j), words_.cell(j, c), encoding_) : noWords;
    };
    const auto review = [&]() -> const ReviewMark* { return c > 0 ? words_.reviewMark(j, c - 1) : nullptr; };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QString text = decodeShownCell(words_.cell(j, c), encoding_);
        if (role == Qt::DisplayRole)
            return toSingleLine(text);
        if (c == 0)
            return text;
        const QString tip = cellToolTip(text, words_.native(j), words_.cell(j, c), encoding_, misspelt());
        const ReviewMark* mark = review();
        if (!mark)
            return tip;
        return tip + QLatin1Char('\n')
               + (mark->reason == ReviewReason::Pretranslated ? pretranslatedNote_ : reviewNote_);
    }
    case Qt::BackgroundRole:
        return review() ? QVariant(QColor(255, 236, 170)) : QVariant();
    case Qt::EditRole:
        // An editor gets the text from decodeCell, without the single-line conversion used for
        // display.
        return decodeCell(words_.cell(j, c), encoding_);
    case Qt::DecorationRole:
        return c == 0 ? QVariant(stringIcon_)
                      : cellProblemMarker(words_.native(j), words_.cell(j, c), encoding_, !misspelt().empty());
    default:
        return {};
    }
}

Qt::ItemFlags StringsModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the area outside the items, so a drop is accepted there but not
    // on a cell.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant StringsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > words_.languageCount())
        return {};
    if (role == Qt::DisplayRole)
        return section == 0 ? nativeHeader_
                            : toSingleLine(decodeShownCell(words_.languageName(section - 1), encoding_));
    if (role == Qt::DecorationRole)
        return section == 0 ? stringIcon_ : languageIcon_;
    // The tip appears only while spelling is switched on and the language has no dictionary name;
    // section - 1 is the language index.
    if (role == Qt::ToolTipRole && section > 0 && spelling_ && spelling_->enabled()
        && spelling_->dictionaryName(section - 1, encoding_).isEmpty())
        return noDictionaryTip_;
    return {};
}

} // namespace brixo
