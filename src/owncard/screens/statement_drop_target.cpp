/*
 * Turns a window into a drop area for local files by filtering its drag and drop events. The
 * filter is a child of the window, so it lives as long as the window. Dropped paths go to the
 * callback given at construction.
 */
#include "statement_drop_target.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace quendra {

StatementDropTarget::StatementDropTarget(QWidget* window,
                                         std::function<void(const QStringList&)> dropped)
    : QObject(window), dropped_(std::move(dropped)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

QStringList StatementDropTarget::localFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    // Non-local URLs are skipped: a drop of one file and one web link yields just the file's path.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

bool StatementDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. A drag without
            // local files falls through to the base filter and is left to the window.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (localFiles(drag->mimeData()).isEmpty()) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = localFiles(drop->mimeData());
            if (files.isEmpty()) break;
            drop->acceptProposedAction();
            if (dropped_) dropped_(files);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quendra
