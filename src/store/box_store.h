// The local store: named boxes in one directory, opened once and kept open.
#pragma once

#include <QFuture>
#include <QString>
#include <map>
#include <memory>

#include "box.h"

namespace quendra {

class BoxStore {
public:
    static BoxStore& instance();

    // Sets the directory the boxes live in (created when missing).
    void init(const QString& directory);
    const QString& directory() const { return directory_; }

    // Opens a box. A box that cannot be read is moved aside and recreated when
    // recreatable (a cache); otherwise the open fails with BoxOpenError and the
    // file is left untouched.
    QFuture<Box*> openBox(const QString& name, bool recreatable);
    // An open box, or null.
    Box* box(const QString& name) const;
    // Closes every box (flushing pending writes); used at the end and by tests.
    void closeAll();

    static QString fileNameFor(const QString& name);

private:
    BoxStore() = default;
    QString directory_;
    std::map<QString, std::unique_ptr<Box>> boxes_;
};

}  // namespace quendra
