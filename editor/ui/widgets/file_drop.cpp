/*
 * Turns a view into a drop target for local files: the constructor makes it accept drops and
 * filters its viewport's events, the filter answers each drag step by whether localFiles finds
 * anything, and a drop that carries files goes out through the FMDragDrop signal.
 */
#include "editor/ui/widgets/file_drop.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace brixo {

TLMDFMDrop::TLMDFMDrop(QObject* owner, const QString& name, QAbstractItemView* target)
    : QObject(owner)
{
    setObjectName(name);
    target->setAcceptDrops(true);
    target->viewport()->setAcceptDrops(true);
    target->setDragDropMode(QAbstractItemView::DropOnly);
    target->viewport()->installEventFilter(this);
}

QStringList TLMDFMDrop::localFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool TLMDFMDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (localFiles(e->mimeData()).isEmpty()) {
            e->ignore();
        } else {
            // Names a copy even when the drag proposes a move, so the source has no reason to
            // delete its files.
            e->setDropAction(Qt::CopyAction);
            e->accept();
        }
        // True keeps the view's own drag handling from changing the answer.
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QStringList files = localFiles(e->mimeData());
        if (files.isEmpty()) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        emit FMDragDrop(files);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace brixo
