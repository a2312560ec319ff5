#include "box_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

namespace quendra {

// Silent in release builds unless QT_LOGGING_RULES switches it on, like the
// categories of the libraries above (logger_utils.h, out of reach from here).
Q_LOGGING_CATEGORY(lcStore, "quendra.store", QUENDRA_DEBUG_LOG ? QtDebugMsg : QtInfoMsg)

void BoxStore::init(const QString& directory) {
    directory_ = directory;
    QDir().mkpath(directory);
}

QString BoxStore::fileNameFor(const QString& name) {
    return name + QStringLiteral(".sqlite3");
}

QString BoxStore::moveAside(const QString& path) {
    const QString aside =
        path + QStringLiteral(".corrupt-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    if (!QFile::rename(path, aside)) return {};
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    // The shared-memory index is rebuilt from the log; it holds no data.
    QFile::remove(path + QStringLiteral("-shm"));
    return aside;
}

QFuture<Box*> BoxStore::openBox(const QString& name, bool recreatable, Box::OpenCheck check) {
    if (Box* open = box(name)) return QtFuture::makeReadyFuture(open);
    const QString path = QDir(directory_).filePath(fileNameFor(name));
    std::unique_ptr<Box> opened;
    try {
        opened = std::make_unique<Box>(name, path, nullptr, check);
    } catch (const BoxOpenError& error) {
        if (!recreatable) {
            return QtFuture::makeExceptionalFuture<Box*>(std::make_exception_ptr(error));
        }
        // Keep the unreadable file for inspection and start an empty box.
        const QString aside = moveAside(path);
        qCDebug(lcStore).noquote() << QStringLiteral("box %1 unreadable (%2); moved to %3")
                                          .arg(name, error.reason(), aside);
        if (!aside.isEmpty()) setAside_.push_back({name, aside, error.reason()});
        try {
            opened = std::make_unique<Box>(name, path, nullptr, check);
        } catch (BoxOpenError& again) {
            // Tell what became of the file: the start-up dialog repeats it.
            if (!aside.isEmpty()) again.setMovedTo(aside);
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
