#include "box.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

namespace quendra {
namespace {

// Stored type tags: the box keeps the native type of each value.
enum ValueType : int { kText = 0, kInteger = 1, kBoolean = 2, kReal = 3 };

// How long a write waits for another connection's lock before failing.
constexpr int kBusyTimeoutMs = 200;
// Free pages beyond this are given back to the file system after a prune.
constexpr qint64 kSpareBytes = 1024 * 1024;

QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// A value larger than this in a small box is no value the app wrote. Its
// table keys rows by text (WITHOUT ROWID), so every lookup of any key would
// load such a record whole to compare against it: it is moved, kept, to a
// table of its own, where no lookup of the box sees it.
constexpr qint64 kOversizedValueBytes = 4 * 1024 * 1024;

template <typename Fail>
void moveOversizedValuesAside(sqlite3* db, const Fail& fail) {
    sqlite3_stmt* find = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*) FROM entry_stamps WHERE bytes > ?1 AND key IN "
                           "(SELECT key FROM entries)",
                           -1, &find, nullptr) != SQLITE_OK) {
        sqlite3_finalize(find);
        return;  // a box from before sizes were kept: nothing to go by
    }
    sqlite3_bind_int64(find, 1, kOversizedValueBytes);
    const bool any = sqlite3_step(find) == SQLITE_ROW && sqlite3_column_int64(find, 0) > 0;
    sqlite3_finalize(find);
    if (!any) return;
    const QByteArray move =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS oversized_entries (key TEXT, type INTEGER, value);"
        "INSERT INTO oversized_entries SELECT key, type, value FROM entries WHERE key IN "
        "(SELECT key FROM entry_stamps WHERE bytes > " +
        QByteArray::number(kOversizedValueBytes) +
        ");"
        "DELETE FROM entries WHERE key IN (SELECT key FROM entry_stamps WHERE bytes > " +
        QByteArray::number(kOversizedValueBytes) +
        ");"
        "COMMIT;";
    if (sqlite3_exec(db, move.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString reason = lastError(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        fail(QStringLiteral("oversized values could not be set aside: ") + reason);
    }
}

}  // namespace

Box::Box(QString name, QString filePath, QObject* parent, OpenCheck check)
    : QObject(parent), name_(std::move(name)), filePath_(std::move(filePath)) {
    openOrThrow(check);
}

Box::~Box() {
    flush();
    close();
}

void Box::openOrThrow(OpenCheck check) {
    const QByteArray path = filePath_.toUtf8();
    int rc =
        sqlite3_open_v2(path.constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [this](const QString& reason) {
        close();
        throw BoxOpenError(filePath_, reason);
    };
    if (rc != SQLITE_OK) fail(db_ ? lastError(db_) : QStringLiteral("cannot open the file"));
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Nothing may reach a file before it is known to be a box, not even a
    // checkpoint when a refused file is closed.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Only reads until then: a file that is not a database fails on the
    // schema, and a database is a box only when it is empty (a new box) or
    // holds the box's table.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(probe);
    const int objects = rc == SQLITE_ROW ? sqlite3_column_int(probe, 0) : 0;
    sqlite3_finalize(probe);
    if (rc != SQLITE_ROW) fail(lastError(db_));
    if (objects > 0 && !hasBoxTable()) {
        fail(QStringLiteral("the database is not a box (it has no table of the box's layout)"));
    }
    if (objects > 0 && check == OpenCheck::Content) moveOversizedValuesAside(db_, fail);
    if (objects > 0 && check == OpenCheck::Content) {
        // A file cut short or overwritten in places can still have a readable
        // schema; its values would read as absent, one by one.
        sqlite3_stmt* pages = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &pages, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(pages);
        const QString verdict =
            rc == SQLITE_ROW
                ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pages, 0)))
                : lastError(db_);
        sqlite3_finalize(pages);
        if (verdict != QLatin1String("ok")) fail(QStringLiteral("the file is damaged: ") + verdict);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL keeps every committed write through a crash of the process; the
    // log is cut back to its limit whenever it has been folded into the box.
    // Pages freed by pruning can be given back (a new box only; an older one
    // changes over at its first vacuum).
    // Setting the vacuum mode writes the header even when it is unchanged, a
    // write and its syncs at every start: it is set on a new box only.
    const QByteArray setup =
        QByteArray(objects == 0 ? "PRAGMA auto_vacuum=INCREMENTAL;" : "") +
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "PRAGMA journal_size_limit=" +
        QByteArray::number(kLogLimitBytes) +
        ";"
        "CREATE TABLE IF NOT EXISTS entries ("
        "  key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        // When each entry was made and its size in bytes (key and value).
        "CREATE TABLE IF NOT EXISTS entry_stamps ("
        "  key TEXT PRIMARY KEY NOT NULL, stamp INTEGER NOT NULL, bytes INTEGER NOT NULL)"
        "  WITHOUT ROWID;"
        "CREATE INDEX IF NOT EXISTS entry_stamps_by_age ON entry_stamps(stamp);";
    char* message = nullptr;
    if (sqlite3_exec(db_, setup.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(message ? message : "setup failed");
        sqlite3_free(message);
        fail(reason);
    }
    if (sqlite3_prepare_v2(db_, "SELECT type, value FROM entries WHERE key = ?1", -1, &select_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_,
                           "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                           "value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_,
                           "INSERT INTO entry_stamps(key, stamp, bytes) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET stamp = excluded.stamp, "
                           "bytes = excluded.bytes",
                           -1, &stamp_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT bytes FROM entry_stamps WHERE key = ?1", -1, &storedBytes_,
                           nullptr) != SQLITE_OK) {
        fail(lastError(db_));
    }
    // A log left behind by a process that was killed is folded back now.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool Box::hasBoxTable() const {
    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('entries') ORDER BY cid", -1,
                           &columns, nullptr) != SQLITE_OK) {
        return false;
    }
    QStringList names;
    while (sqlite3_step(columns) == SQLITE_ROW) {
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(columns, 0)));
    }
    sqlite3_finalize(columns);
    return names ==
           QStringList{QStringLiteral("key"), QStringLiteral("type"), QStringLiteral("value")};
}

void Box::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(stamp_);
    sqlite3_finalize(storedBytes_);
    select_ = upsert_ = stamp_ = storedBytes_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<QVariant> Box::get(const QString& key) const {
    if (auto it = pending_.constFind(key); it != pending_.constEnd()) {
        if (it->value.typeId() == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(it->value.toByteArray()));
        return it->value;
    }
    if (!select_) return std::nullopt;
    const QByteArray k = key.toUtf8();
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    std::optional<QVariant> result;
    if (sqlite3_step(select_) == SQLITE_ROW) {
        switch (sqlite3_column_int(select_, 0)) {
            case kInteger:
                result = QVariant::fromValue<qint64>(sqlite3_column_int64(select_, 1));
                break;
            case kBoolean:
                result = QVariant(sqlite3_column_int(select_, 1) != 0);
                break;
            case kReal:
                result = QVariant(sqlite3_column_double(select_, 1));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
                result = QVariant(QString::fromUtf8(text, sqlite3_column_bytes(select_, 1)));
            }
        }
    }
    sqlite3_reset(select_);
    return result;
}

Box::BoundedValue Box::getBounded(const QString& key, qint64 maxBytes) const {
    if (auto it = pending_.constFind(key); it != pending_.constEnd()) {
        qint64 bytes = 0;
        if (it->value.typeId() == QMetaType::QByteArray) {
            bytes = it->value.toByteArray().size();
        } else if (it->value.typeId() == QMetaType::QString) {
            // A UTF-16 unit takes one to three UTF-8 bytes: encode only when that decides.
            const qint64 units = it->value.toString().size();
            bytes = units > maxBytes || units * 3 <= maxBytes
                        ? units
                        : it->value.toString().toUtf8().size();
        }
        if (bytes > maxBytes) return {std::nullopt, true};
        return {get(key), false};
    }
    if (!storedBytes_) return {};
    // The size recorded with the entry (key and value) spares reading a huge value.
    const QByteArray k = key.toUtf8();
    sqlite3_reset(storedBytes_);
    sqlite3_bind_text(storedBytes_, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    const bool known = sqlite3_step(storedBytes_) == SQLITE_ROW;
    const qint64 recorded = known ? sqlite3_column_int64(storedBytes_, 0) - k.size() : 0;
    sqlite3_reset(storedBytes_);
    if (known && recorded > maxBytes) return {std::nullopt, true};
    // The record may be missing or wrong: the value read is measured too.
    const std::optional<QByteArray> text = getUtf8(key);
    if (text && text->size() > maxBytes) return {std::nullopt, true};
    if (text) return {QVariant(QString::fromUtf8(*text)), false};
    return {get(key), false};
}

std::optional<QByteArray> Box::getUtf8(const QString& key, qsizetype spareCapacity) const {
    const auto withSpare = [spareCapacity](const char* data, qsizetype size) {
        QByteArray bytes;
        bytes.reserve(size + spareCapacity);
        bytes.append(data, size);
        return bytes;
    };
    if (auto it = pending_.constFind(key); it != pending_.constEnd()) {
        switch (it->value.typeId()) {
            case QMetaType::QByteArray: {
                QByteArray bytes = it->value.toByteArray();
                if (bytes.capacity() - bytes.size() >= spareCapacity) return bytes;
                return withSpare(bytes.constData(), bytes.size());
            }
            case QMetaType::QString: {
                const QByteArray bytes = it->value.toString().toUtf8();
                return withSpare(bytes.constData(), bytes.size());
            }
            default:
                return std::nullopt;
        }
    }
    if (!select_) return std::nullopt;
    const QByteArray k = key.toUtf8();
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    std::optional<QByteArray> result;
    if (sqlite3_step(select_) == SQLITE_ROW) {
        const int type = sqlite3_column_int(select_, 0);
        if (type == kInteger || type == kBoolean || type == kReal) {
            sqlite3_reset(select_);
            return std::nullopt;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        result = withSpare(text, sqlite3_column_bytes(select_, 1));
    }
    sqlite3_reset(select_);
    return result;
}

QFuture<void> Box::put(const QString& key, const QVariant& value) {
    return put(key, value, QDateTime::currentMSecsSinceEpoch());
}

QFuture<void> Box::put(const QString& key, const QVariant& value, qint64 stampMs) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray:
        case QMetaType::Bool:
        case QMetaType::Double:
        case QMetaType::LongLong:
            pending_.insert(key, {value, stampMs});
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULongLong:
            pending_.insert(key, {QVariant::fromValue<qint64>(value.toLongLong()), stampMs});
            break;
        default:
            promise->setException(std::make_exception_ptr(
                StoreError("unsupported value type for key " + key.toStdString())));
            promise->finish();
            return future;
    }
    waiting_.push_back(std::move(promise));
    scheduleFlush();
    return future;
}

void Box::scheduleFlush() {
    if (flushScheduled_) return;
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] { flush(); });
}

bool Box::flush() {
    flushScheduled_ = false;
    if (pending_.isEmpty()) return true;
    auto batch = std::exchange(pending_, {});
    auto waiting = std::exchange(waiting_, {});

    bool ok = db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = batch.cbegin(); ok && it != batch.cend(); ++it) {
        const QByteArray k = it.key().toUtf8();
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        const QVariant& v = it->value;
        QByteArray text;
        qint64 bytes = k.size() + qint64(sizeof(qint64));
        switch (v.typeId()) {
            case QMetaType::Bool:
                sqlite3_bind_int(upsert_, 2, kBoolean);
                sqlite3_bind_int(upsert_, 3, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Double:
                sqlite3_bind_int(upsert_, 2, kReal);
                sqlite3_bind_double(upsert_, 3, v.toDouble());
                break;
            case QMetaType::LongLong:
                sqlite3_bind_int(upsert_, 2, kInteger);
                sqlite3_bind_int64(upsert_, 3, v.toLongLong());
                break;
            default:
                text =
                    v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                bytes = k.size() + text.size();
                sqlite3_bind_int(upsert_, 2, kText);
                sqlite3_bind_text(upsert_, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        if (!ok) break;
        sqlite3_reset(stamp_);
        sqlite3_bind_text(stamp_, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stamp_, 2, it->stampMs);
        sqlite3_bind_int64(stamp_, 3, bytes);
        ok = sqlite3_step(stamp_) == SQLITE_DONE;
        sqlite3_reset(stamp_);
    }
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;

    if (!ok) {
        // The batch is dropped: reads fall back to what the disk holds.
        const QString reason = db_ ? lastError(db_) : QStringLiteral("box is closed");
        if (db_ && !sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        const auto error = std::make_exception_ptr(
            StoreError("write to box " + name_.toStdString() + " failed: " + reason.toStdString()));
        for (auto& p : waiting) {
            p->setException(error);
            p->finish();
        }
        return false;
    }
    for (auto& p : waiting) p->finish();
    if (prune(QDateTime::currentMSecsSinceEpoch()) > 0) releaseFreePages();
    limitLog();
    return true;
}

void Box::setRetention(BoxRetention retention) {
    retention_ = retention;
    flush();
    if (prune(QDateTime::currentMSecsSinceEpoch()) > 0) releaseFreePages();
    limitLog();
}

bool Box::exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

qint64 Box::queryNumber(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    qint64 number = 0;
    if (db_ && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        number = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return number;
}

qint64 Box::prune(qint64 nowMs) {
    if (retention_.maxAgeMs <= 0 && retention_.maxBytes <= 0) return 0;
    if (!db_ || !exec("BEGIN IMMEDIATE")) return -1;
    bool ok = true;
    if (retention_.maxAgeMs > 0) {
        // An entry as old as the limit is stale; one stamped in the future
        // (the clock was set back) is not.
        sqlite3_stmt* stale = nullptr;
        ok = sqlite3_prepare_v2(db_, "DELETE FROM entry_stamps WHERE stamp <= ?1", -1, &stale,
                                nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int64(stale, 1, nowMs - retention_.maxAgeMs);
            ok = sqlite3_step(stale) == SQLITE_DONE;
        }
        sqlite3_finalize(stale);
    }
    if (ok && retention_.maxBytes > 0) {
        qint64 total = queryNumber("SELECT coalesce(sum(bytes), 0) FROM entry_stamps");
        if (total > retention_.maxBytes) {
            // Oldest out first, until the rest fits.
            sqlite3_stmt* oldest = nullptr;
            ok = sqlite3_prepare_v2(db_, "SELECT key, bytes FROM entry_stamps ORDER BY stamp, key",
                                    -1, &oldest, nullptr) == SQLITE_OK;
            QList<QByteArray> dropped;
            while (ok && total > retention_.maxBytes && sqlite3_step(oldest) == SQLITE_ROW) {
                dropped << QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(oldest, 0)),
                                      sqlite3_column_bytes(oldest, 0));
                total -= sqlite3_column_int64(oldest, 1);
            }
            sqlite3_finalize(oldest);
            sqlite3_stmt* drop = nullptr;
            ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM entry_stamps WHERE key = ?1", -1, &drop,
                                          nullptr) == SQLITE_OK;
            for (const QByteArray& key : dropped) {
                if (!ok) break;
                sqlite3_reset(drop);
                sqlite3_bind_text(drop, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                ok = sqlite3_step(drop) == SQLITE_DONE;
            }
            sqlite3_finalize(drop);
        }
    }
    // Entries without a stamp: dropped just now, or older than stamps.
    ok = ok && exec("DELETE FROM entries WHERE key NOT IN (SELECT key FROM entry_stamps)");
    const qint64 removed = ok ? sqlite3_changes64(db_) : 0;
    if (!ok || !exec("COMMIT")) {
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        return -1;
    }
    return removed;
}

void Box::releaseFreePages() {
    const qint64 free = queryNumber("PRAGMA freelist_count") * queryNumber("PRAGMA page_size");
    if (free <= kSpareBytes) return;
    // A box made before pages could be given back changes over once, by a
    // full vacuum; later it gives them back a few at a time.
    if (queryNumber("PRAGMA auto_vacuum") == 2) {
        sqlite3_stmt* vacuum = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA incremental_vacuum", -1, &vacuum, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(vacuum) == SQLITE_ROW) {
            }
        }
        sqlite3_finalize(vacuum);
    } else {
        exec("PRAGMA auto_vacuum=INCREMENTAL; VACUUM");
    }
    // The file shrinks when the log is folded back.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Box::limitLog() {
    if (!db_ || QFileInfo(filePath_ + QStringLiteral("-wal")).size() <= kLogLimitBytes) return;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

qint64 Box::diskBytes() const {
    return queryNumber("SELECT coalesce(sum(bytes), 0) FROM entry_stamps");
}

qint64 Box::diskCount() const {
    return queryNumber("SELECT count(*) FROM entries");
}

}  // namespace quendra
