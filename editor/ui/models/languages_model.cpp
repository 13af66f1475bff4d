/*
 * Presents the word list's languages to Qt views as a flat, checkable list. Names are read from
 * the document on each request, while ticks_ runs beside it, one entry per language in the same
 * order. A change in the number of languages must therefore go through insertLanguage,
 * removeLanguage or reload, which bring the two back in step.
 */
#include "editor/ui/models/languages_model.h"

#include "editor/document/word_list.h"

namespace brixo {

LanguagesModel::LanguagesModel(const WordList& words, QObject* parent)
    : QAbstractListModel(parent), words_(words)
{
    ticks_.assign(static_cast<size_t>(words_.languageCount()), false);
}

void LanguagesModel::setHeaderText(const QString& text)
{
    header_ = text;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void LanguagesModel::reload()
{
    beginResetModel();
    // An index may now mean another language, so no old tick can be carried over.
    ticks_.assign(static_cast<size_t>(words_.languageCount()), false);
    endResetModel();
}

void LanguagesModel::appendLanguage(const std::function<void()>& change)
{
    // The count is read before the change: with three languages the new one gets index 3.
    insertLanguage(words_.languageCount(), change);
}

void LanguagesModel::insertLanguage(int i, const std::function<void()>& change)
{
    // rowCount reads the document, so Qt must be told before change() alters it. The callback has
    // to add exactly one language, at i. Ticks from i on move up: on, off with i = 0 becomes off,
    // on, off.
    beginInsertRows({}, i, i);
    change();
    ticks_.insert(ticks_.begin() + i, false);
    endInsertRows();
}

void LanguagesModel::languageChanged(int i)
{
    emit dataChanged(index(i), index(i), {Qt::DisplayRole});
}

void LanguagesModel::removeLanguage(int i, const std::function<void()>& change)
{
    // The callback must remove just language i, which has to exist. Erasing the same place in
    // ticks_ keeps later ticks with their languages.
    beginRemoveRows({}, i, i);
    change();
    ticks_.erase(ticks_.begin() + i);
    endRemoveRows();
}

void LanguagesModel::textsChanged()
{
    // An empty list has no first or last index to report.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
}

bool LanguagesModel::isTicked(int i) const
{
    // The bound is that of ticks_, not of the document, since ticks_ is still one short while
    // insertLanguage is between change() and its own insert.
    return i >= 0 && i < static_cast<int>(ticks_.size()) && ticks_[static_cast<size_t>(i)];
}

void LanguagesModel::setTicked(int i, bool ticked)
{
    // A tick that stays the same sends no signal, so clearTicks notifies only for languages that
    // were ticked.
    if (i < 0 || i >= static_cast<int>(ticks_.size()) || ticks_[static_cast<size_t>(i)] == ticked)
        return;
    ticks_[static_cast<size_t>(i)] = ticked;
    emit dataChanged(index(i), index(i), {Qt::CheckStateRole});
}

void LanguagesModel::clearTicks()
{
    for (int i = 0; i < static_cast<int>(ticks_.size()); ++i)
        setTicked(i, false);
}

int LanguagesModel::rowCount(const QModelIndex& parent) const
{
    // Items have no children; answering the full count for a valid parent would make the list look
    // like an endless tree.
    return parent.isValid() ? 0 : words_.languageCount();
}

QVariant LanguagesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= words_.languageCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return toSingleLine(decodeShownCell(words_.languageName(index.row()), encoding_));
    // Unlike the display text, this is the whole name, neither shortened nor with its line breaks
    // replaced.
    case Qt::EditRole:
        return decodeCell(words_.languageName(index.row()), encoding_);
    case Qt::DecorationRole:
        return icon_;
    case Qt::CheckStateRole:
        return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool LanguagesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Ticks are the only thing a view can write; names are refused here.
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags LanguagesModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the list itself. Accepting drops there but not on items lets
    // them land between languages, not on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsUserCheckable;
}

QVariant LanguagesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section != 0)
        return {};
    if (role == Qt::DisplayRole) return header_;
    if (role == Qt::DecorationRole) return icon_;
    return {};
}

} // namespace brixo
