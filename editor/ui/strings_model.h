#pragma once

// The strings grid: one row per native string, column 0 the native string and
// column k the translation into language k.

#include "editor/ui/cell_codec.h"

#include <QAbstractTableModel>
#include <QIcon>

namespace brixo {

class WordList;

class StringsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    StringsModel(const WordList& words, QObject* parent = nullptr);

    void setEncoding(CellEncoding encoding) { encoding_ = encoding; }
    void setIcons(const QIcon& language, const QIcon& string);
    void setNativeHeader(const QString& text);
    QString nativeHeader() const { return nativeHeader_; }

    // The whole document changed (load, new, restore).
    void reload();
    // Finer notices, which keep the selection of untouched rows.
    void rowsAppended(int first, int last);
    void rowChanged(int j);
    void rowsRemoved(int first, int last);
    void columnsChanged(); // languages added, renamed or removed
    void rowsReordered();  // after a sort: same rows, new order

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const WordList& words_;
    CellEncoding encoding_ = CellEncoding::Utf8;
    QIcon languageIcon_;
    QIcon stringIcon_;
    QString nativeHeader_;
};

} // namespace brixo
