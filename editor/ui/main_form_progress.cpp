// Progress per language: counted again after a change, when it is next
// shown, so that a run of changes costs one count.

#include "editor/ui/main_form.h"

#include "editor/document/translation_progress.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"

#include <QHeaderView>
#include <QTreeView>

namespace brixo {

void TForm1::buildProgress()
{
    RzListView1->setItemDelegate(new ProgressDelegate([this](int i) { return languageProgress(i); }, RzListView1));
    new HeaderProgressTips(RzListView2->header(), [this](int section) {
        return progressSummary(strings_->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString(),
                               languageProgress(section - 1));
    });
    auto stale = [this] {
        progressStale_ = true;
        RzListView1->viewport()->update();
    };
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(languages_),
                                      static_cast<QAbstractItemModel*>(strings_)}) {
        connect(model, &QAbstractItemModel::rowsInserted, this, stale);
        connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
        connect(model, &QAbstractItemModel::modelReset, this, stale);
    }
    connect(strings_, &QAbstractItemModel::dataChanged, this, stale);
    // A sort moves rows and changes no count; other new layouts stand for
    // many changed rows.
    connect(strings_, &QAbstractItemModel::layoutChanged, this,
            [stale](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                if (hint != QAbstractItemModel::VerticalSortHint)
                    stale();
            });
    connect(strings_, &QAbstractItemModel::columnsInserted, this, stale);
    connect(strings_, &QAbstractItemModel::columnsRemoved, this, stale);
}

LanguageProgress TForm1::languageProgress(int i)
{
    if (progressStale_) {
        translatedCounts_ = translatedCounts(Document);
        progressStale_ = false;
    }
    const int translated = i >= 0 && i < static_cast<int>(translatedCounts_.size())
                               ? translatedCounts_[static_cast<size_t>(i)] : 0;
    return {translated, Document.rowCount()};
}

} // namespace brixo
