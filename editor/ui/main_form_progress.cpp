// Progress per language: counted again after a change, when it is next
// shown, so that a run of changes costs one count.

#include "editor/ui/main_form.h"

#include "editor/document/translation_progress.h"
#include "editor/ui/models/languages_model.h"
#include "editor/ui/models/strings_model.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace brixo {

void TForm1::buildProgress()
{
    RzListView1->setItemDelegate(new ProgressDelegate([this](int i) { return languageProgress(i); }, RzListView1));
    // The one column spans the list, so there is nothing to scroll sideways:
    // the name takes the room, the progress sits at the right edge.
    RzListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    RzListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for a name of 16 letters beside its bar, and a scroll bar.
    const int frame = 2 * RzListView1->frameWidth();
    const int scroll = RzListView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, RzListView1);
    const int languagesWidth = std::max(
        Splitter1->sizes().value(0),
        ProgressDelegate::widthForName(*RzListView1, QStringLiteral("PORTUGUES-BRASIL")) + frame + scroll);
    Splitter1->setSizes({languagesWidth, std::max(width() - languagesWidth, 100)});
    new HeaderProgressTips(RzListView2->header(), [this](int section) {
        const QString summary = progressSummary(strings_->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString(),
                                                languageProgress(section - 1));
        const QString hint = strings_->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
        return hint.isEmpty() ? summary : summary + u'\n' + hint; // a language without a dictionary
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
