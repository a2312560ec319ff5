// A named key-value box on SQLite. A put is visible to the next get at once;
// the disk write follows on the event loop and, if it fails, the key returns
// to the value it had before.
#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quendra {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A box file that exists but cannot be read as a box.
class BoxOpenError : public StoreError {
public:
    BoxOpenError(QString path, QString reason)
        : StoreError((path + QStringLiteral(": ") + reason).toStdString()),
          path_(std::move(path)),
          reason_(std::move(reason)) {}
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    // Where the unreadable file was moved before a new box failed too; empty
    // when the file was not moved.
    const QString& movedTo() const { return movedTo_; }
    void setMovedTo(const QString& path) { movedTo_ = path; }

private:
    QString path_;
    QString reason_;
    QString movedTo_;
};

class Box : public QObject {
    Q_OBJECT
public:
    // Opens (creating when absent) the box file; throws BoxOpenError.
    Box(QString name, QString filePath, QObject* parent = nullptr);
    ~Box() override;

    const QString& name() const { return name_; }
    const QString& filePath() const { return filePath_; }

    // The value under key: QString, qint64, bool or double; nullopt when absent.
    std::optional<QVariant> get(const QString& key) const;
    bool containsKey(const QString& key) const { return get(key).has_value(); }

    // Stores a text, integer, boolean or double value. The future finishes
    // when the value is on disk and fails (with StoreError) when it could not be.
    QFuture<void> put(const QString& key, const QVariant& value);

    // Writes every pending value now; false when the write failed (and was reverted).
    bool flush();

    int pendingCount() const { return int(pending_.size()); }
    qint64 diskCount() const;

private:
    void openOrThrow();
    // The table "entries" with exactly the box's columns exists.
    bool hasBoxTable() const;
    void close();
    void scheduleFlush();

    QString name_;
    QString filePath_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    QHash<QString, QVariant> pending_;
    std::vector<std::shared_ptr<QPromise<void>>> waiting_;
    bool flushScheduled_ = false;
};

}  // namespace quendra
