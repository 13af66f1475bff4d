#pragma once

// The languages list: one checkable item per language of the open word list.
// The ticks belong to the view, not to the document: they are kept here and
// dropped whenever the list of languages is rebuilt.

#include "editor/ui/models/cell_codec.h"

#include <QAbstractListModel>
#include <QIcon>
#include <functional>
#include <vector>

namespace brixo {

class WordList;

class LanguagesModel : public QAbstractListModel {
    Q_OBJECT
public:
    LanguagesModel(const WordList& words, QObject* parent = nullptr);

    void setEncoding(CellEncoding encoding) { encoding_ = encoding; }
    void setIcon(const QIcon& icon) { icon_ = icon; }
    void setHeaderText(const QString& text);
    QString headerText() const { return header_; }

    // The document's languages were replaced: every tick is cleared.
    void reload();
    // Finer notices, which keep the ticks and the selection: `change` makes
    // the change to the document between the model's before and after.
    void appendLanguage(const std::function<void()>& change);
    void insertLanguage(int i, const std::function<void()>& change);
    void removeLanguage(int i, const std::function<void()>& change);
    void languageChanged(int i);
    void textsChanged(); // every name looks different (another encoding)

    bool isTicked(int i) const;
    void setTicked(int i, bool ticked);
    void clearTicks();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const WordList& words_;
    CellEncoding encoding_ = CellEncoding::Utf8;
    QIcon icon_;
    QString header_;
    std::vector<bool> ticks_;
};

} // namespace brixo
