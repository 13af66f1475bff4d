#pragma once

// The strings grid: one row per native string, column 0 the native string and
// column k the translation into language k.

#include "editor/ui/filter/shown_rows.h"
#include "editor/ui/models/cell_codec.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <optional>
#include <vector>

namespace brixo {

class CellSpelling;
class WordList;

class StringsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    StringsModel(const WordList& words, QObject* parent = nullptr);

    void setEncoding(CellEncoding encoding) { encoding_ = encoding; }
    void setIcons(const QIcon& language, const QIcon& string);
    void setNativeHeader(const QString& text);
    QString nativeHeader() const { return nativeHeader_; }
    // Spelling marks come from here (none when null); a language without a
    // dictionary says so in its header's tooltip.
    void setSpelling(CellSpelling* spelling) { spelling_ = spelling; }
    // (headerData's ToolTipRole).
    void setNoDictionaryTip(const QString& text) { noDictionaryTip_ = text; }
    // Cells filled by pre-translation and not yet reviewed get a tint and,
    // in their tooltip, `note`.
    // What the tool tip of a cell marked for review adds: for a pre-translated
    // cell, and for one marked otherwise.
    void setReviewNotes(const QString& pretranslated, const QString& other);

    // The whole document changed (load, new, restore).
    void reload();
    // Finer notices, which keep the selection of untouched rows. Those with a
    // `change` make the change to the document between before and after.
    void rowsAppended(int first, int last);
    void appendRows(int count, const std::function<void()>& change);
    // `remove` deletes the given rows from the document; it is called once per
    // run of neighbouring rows, the last run first.
    void removeRows(const std::vector<int>& rows,
                    const std::function<void(const std::vector<int>&)>& remove);
    void insertRows(int first, int count, const std::function<void()>& change);
    void removeRowRange(int first, int count, const std::function<void()>& change);
    void appendColumn(const std::function<void()>& change);
    void insertColumn(int column, const std::function<void()>& change);
    void removeColumn(int column, const std::function<void()>& change);
    void rowChanged(int j);
    void rowsChanged(int first, int last); // texts changed; same rows, same order
    void headerChanged(int column);
    void textsChanged();   // every text looks different (another encoding)
    void rowsReordered();  // after a sort: same rows, new order

    // The filter: which document rows to show, asked on every reload and
    // refilter(); none shows every row. The notices above take document
    // rows; the model's rows are the shown ones.
    using RowSelector = std::function<std::optional<std::vector<int>>()>;
    void setRowSelector(RowSelector select) { select_ = std::move(select); }
    void refilter();
    bool isFiltered() const { return shown_.has_value(); }
    const ShownRows* shownRows() const { return shown_ ? &*shown_ : nullptr; }
    int documentRow(int row) const { return shown_ ? shown_->documentRow(row) : row; }
    int shownRow(int documentRow) const { return shown_ ? shown_->shownAt(documentRow) : documentRow; }
    // Runs `sort` on the document; a filtered grid keeps the same rows.
    void reorderRows(const std::function<void()>& sort);
    // Which of `candidates` (document rows, ascending) the filter passes.
    using RowTest = std::function<std::vector<int>(const std::vector<int>& candidates)>;
    // `change` puts another state's rows in place of the document's, as
    // many of them, perhaps in another order (undo and redo across a sort).
    // A filtered grid follows the rows, not their places: a row it showed
    // stays shown wherever it went, and one new to it is shown where it took
    // the place of a shown row that is gone, else when `passes` lets it by.
    void replaceRows(const std::function<void()>& change, const RowTest& passes);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void select(); // asks which rows to show

    const WordList& words_;
    CellEncoding encoding_ = CellEncoding::Utf8;
    QIcon languageIcon_;
    QIcon stringIcon_;
    QString nativeHeader_;
    CellSpelling* spelling_ = nullptr;
    QString noDictionaryTip_ = QStringLiteral("No spelling dictionary for this language");
    QString pretranslatedNote_, reviewNote_;
    RowSelector select_;
    std::optional<ShownRows> shown_;
};

} // namespace brixo
