// A named key-value box on SQLite. A put is visible to the next get at once;
// the disk write follows on the event loop and, if it fails, the key returns
// to the value it had before. Every entry remembers when it was made and how
// large it is, so that a box with a retention can drop what is too old and
// keep its total size bounded, oldest first.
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

// What a box keeps: entries younger than maxAgeMs and, of those, the newest
// that fit in maxBytes together. Zero means no limit of that kind.
struct BoxRetention {
    qint64 maxAgeMs = 0;
    qint64 maxBytes = 0;
};

// A value waiting for the disk, with the time it was made.
struct PendingValue {
    QVariant value;
    qint64 stampMs = 0;
};

class Box : public QObject {
    Q_OBJECT
public:
    // How much of an existing file is read before it counts as a box.
    enum class OpenCheck {
        Layout,   // its table layout only
        Content,  // every page, once (for small boxes whose damage must show at start)
    };

    // Opens (creating when absent) the box file; throws BoxOpenError.
    Box(QString name, QString filePath, QObject* parent = nullptr,
        OpenCheck check = OpenCheck::Layout);
    ~Box() override;

    const QString& name() const { return name_; }
    const QString& filePath() const { return filePath_; }

    // The value under key: QString, qint64, bool or double; nullopt when absent.
    std::optional<QVariant> get(const QString& key) const;
    // The UTF-8 bytes of the text value under key, as stored (no QString on
    // the way); nullopt when absent or not a text. The array has at least
    // spareCapacity bytes of capacity beyond its size, for a reader that
    // reads ahead.
    std::optional<QByteArray> getUtf8(const QString& key, qsizetype spareCapacity = 0) const;
    bool containsKey(const QString& key) const { return get(key).has_value(); }

    // A value read with a cap on its size, for values a damaged or hostile
    // file could make huge: `tooLarge` when the stored form (a text's UTF-8
    // bytes) is longer than maxBytes, and then the value is not decoded (nor,
    // when the box knows its size, even read).
    struct BoundedValue {
        std::optional<QVariant> value;
        bool tooLarge = false;
    };
    BoundedValue getBounded(const QString& key, qint64 maxBytes) const;

    // Stores a text (QString, or QByteArray holding UTF-8), integer, boolean
    // or double value, made at stampMs (ms since the epoch; now when not given). The future
    // finishes when the value is on disk and fails (with StoreError) when it could not be.
    QFuture<void> put(const QString& key, const QVariant& value);
    QFuture<void> put(const QString& key, const QVariant& value, qint64 stampMs);

    // Writes every pending value now; false when the write failed (and was reverted).
    bool flush();

    // Applies the retention now and after every later write. Entries written
    // before entries had stamps count as too old.
    void setRetention(BoxRetention retention);
    const BoxRetention& retention() const { return retention_; }

    int pendingCount() const { return int(pending_.size()); }
    qint64 diskCount() const;
    // The size of the stamped entries on disk: keys and values, in bytes.
    qint64 diskBytes() const;

    // Past this size the write-ahead log is folded back into the box and cut.
    static constexpr qint64 kLogLimitBytes = 4LL * 1024 * 1024;

private:
    void openOrThrow(OpenCheck check);
    // The table "entries" with exactly the box's columns exists.
    bool hasBoxTable() const;
    void close();
    void scheduleFlush();
    // Drops what the retention does not keep; the number of entries dropped,
    // or -1 when that failed (and nothing was dropped).
    qint64 prune(qint64 nowMs);
    // Gives back the pages freed by pruning.
    void releaseFreePages();
    // Folds a log grown past its limit back into the box and cuts it.
    void limitLog();
    bool exec(const char* sql);
    qint64 queryNumber(const char* sql) const;

    QString name_;
    QString filePath_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* stamp_ = nullptr;
    sqlite3_stmt* storedBytes_ = nullptr;
    QHash<QString, PendingValue> pending_;
    BoxRetention retention_;
    std::vector<std::shared_ptr<QPromise<void>>> waiting_;
    bool flushScheduled_ = false;
};

}  // namespace quendra
