#include "store/box.h"

#include <sqlite3.h>

#include <QStringList>
#include <QTimer>

namespace quendra {
namespace {

// Stored type tags: the box keeps the native type of each value.
enum ValueType : int { kText = 0, kInteger = 1, kBoolean = 2, kReal = 3 };

// How long a write waits for another connection's lock before failing.
constexpr int kBusyTimeoutMs = 200;

QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

}  // namespace

Box::Box(QString name, QString filePath, QObject* parent)
    : QObject(parent), name_(std::move(name)), filePath_(std::move(filePath)) {
    openOrThrow();
}

Box::~Box() {
    flush();
    close();
}

void Box::openOrThrow() {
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
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL keeps every committed write through a crash of the process.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS entries ("
        "  key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
    char* message = nullptr;
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &message) != SQLITE_OK) {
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
                           -1, &upsert_, nullptr) != SQLITE_OK) {
        fail(lastError(db_));
    }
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
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<QVariant> Box::get(const QString& key) const {
    if (auto it = pending_.constFind(key); it != pending_.constEnd()) return it.value();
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

QFuture<void> Box::put(const QString& key, const QVariant& value) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::Double:
        case QMetaType::LongLong:
            pending_.insert(key, value);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULongLong:
            pending_.insert(key, QVariant::fromValue<qint64>(value.toLongLong()));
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
        const QVariant& v = it.value();
        QByteArray text;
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
                text = v.toString().toUtf8();
                sqlite3_bind_int(upsert_, 2, kText);
                sqlite3_bind_text(upsert_, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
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
    return true;
}

qint64 Box::diskCount() const {
    sqlite3_stmt* stmt = nullptr;
    qint64 count = 0;
    if (db_ &&
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM entries", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        count = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return count;
}

}  // namespace quendra
