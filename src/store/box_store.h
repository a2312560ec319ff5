// The local store: named boxes in one directory, opened once and kept open.
#pragma once

#include <QFuture>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "box.h"

namespace quendra {

class BoxStore {
public:
    BoxStore() = default;
    BoxStore(const BoxStore&) = delete;
    BoxStore& operator=(const BoxStore&) = delete;

    // Sets the directory the boxes live in (created when missing).
    void init(const QString& directory);
    const QString& directory() const { return directory_; }

    // A box file that could not be read and was moved aside, kept for the user.
    struct SetAsideFile {
        QString boxName;
        QString movedTo;  // the file's new path, with the time it was moved in its name
        QString reason;   // why it could not be read
    };

    // Opens a box. A box that cannot be read is moved aside (never deleted)
    // and recreated empty when recreatable; otherwise the open fails with
    // BoxOpenError and the file is left untouched.
    QFuture<Box*> openBox(const QString& name, bool recreatable,
                          Box::OpenCheck check = Box::OpenCheck::Layout);
    // The box files moved aside by openBox in this run, in that order.
    const std::vector<SetAsideFile>& setAsideFiles() const { return setAside_; }
    // Moves an unreadable file (and its write-ahead log) to "<path>.corrupt-<UTC
    // time>"; the new path, or "" when it could not be moved.
    static QString moveAside(const QString& path);
    // An open box, or null.
    Box* box(const QString& name) const;
    // Closes every box (flushing pending writes); used at the end and by tests.
    void closeAll();

    static QString fileNameFor(const QString& name);

private:
    QString directory_;
    std::map<QString, std::unique_ptr<Box>> boxes_;
    std::vector<SetAsideFile> setAside_;
};

}  // namespace quendra
