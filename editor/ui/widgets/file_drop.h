#pragma once

// Accepts local files dragged from the desktop onto a view and reports their
// full names, in the order the drag carried them.

#include <QObject>
#include <QStringList>

class QAbstractItemView;
class QMimeData;

namespace brixo {

class TLMDFMDrop : public QObject {
    Q_OBJECT
public:
    TLMDFMDrop(QObject* owner, const QString& name, QAbstractItemView* target);

    static QStringList localFiles(const QMimeData* mime);

signals:
    void FMDragDrop(const QStringList& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace brixo
