#include "box_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

namespace quendra {

Q_LOGGING_CATEGORY(lcStore, "quendra.store")

BoxStore& BoxStore::instance() {
    static BoxStore store;
    return store;
}

void BoxStore::init(const QString& directory) {
    directory_ = directory;
    QDir().mkpath(directory);
}

QString BoxStore::fileNameFor(const QString& name) {
    return name + QStringLiteral(".sqlite3");
}

QFuture<Box*> BoxStore::openBox(const QString& name, bool recreatable) {
    if (Box* open = box(name)) return QtFuture::makeReadyFuture(open);
    const QString path = QDir(directory_).filePath(fileNameFor(name));
    std::unique_ptr<Box> opened;
    try {
        opened = std::make_unique<Box>(name, path);
    } catch (const BoxOpenError& error) {
        if (!recreatable) {
            return QtFuture::makeExceptionalFuture<Box*>(std::make_exception_ptr(error));
        }
        // Keep the unreadable file for inspection and start an empty box.
        const QString aside =
            path + QStringLiteral(".corrupt-") +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        qCDebug(lcStore).noquote() << QStringLiteral("box %1 unreadable (%2); moved to %3")
                                          .arg(name, error.reason(), aside);
        const bool moved = QFile::rename(path, aside);
        if (moved) {
            QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
            QFile::remove(path + QStringLiteral("-shm"));
        }
        try {
            opened = std::make_unique<Box>(name, path);
        } catch (BoxOpenError& again) {
            // Tell what became of the file: the start-up dialog repeats it.
            if (moved) again.setMovedTo(aside);
            return QtFuture::makeExceptionalFuture<Box*>(std::make_exception_ptr(again));
        }
    }
    Box* result = opened.get();
    boxes_[name] = std::move(opened);
    return QtFuture::makeReadyFuture(result);
}

Box* BoxStore::box(const QString& name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second.get();
}

void BoxStore::closeAll() {
    boxes_.clear();
}

}  // namespace quendra
