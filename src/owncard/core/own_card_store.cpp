#include "own_card_store.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "owncard_log.h"

namespace quendra {
namespace {

// How long a call waits on a lock held by another connection before SQLite gives up; that failure
// then reaches callers as OwnCardStoreError.
constexpr int kBusyTimeoutMs = 2000;
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
// Both formats are fixed-width and zero-padded, so text comparison in SQL orders days and moments
// by time, and a bare day sorts before any moment of that same day.
const QString kMomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Adds SQLite's last error message for the connection to the text; a null connection gets a fixed
// note instead.
[[noreturn]] void failWith(sqlite3* db, const QString& what) {
    throw OwnCardStoreError(what + QStringLiteral(": ") +
                            QString::fromUtf8(db ? sqlite3_errmsg(db) : "no database"));
}

// One prepared statement; values are bound, never pasted into the text.
class Query {
public:
    // Length -1 makes SQLite read the SQL up to its terminating NUL; only the first statement of
    // the text is prepared.
    Query(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            failWith(db, QStringLiteral("cannot prepare a query"));
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int index, qint64 value) {
        check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    Query& bind(int index, const QString& text) {
        const QByteArray bytes = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because the local
        // UTF-8 buffer dies when bind returns.
        check(sqlite3_bind_text(stmt_, index, bytes.constData(), int(bytes.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Query& bindNull(int index) {
        check(sqlite3_bind_null(stmt_, index));
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Any other result, such as a UNIQUE or CHECK failure, throws; failWith never returns, so
        // step never falls off its end.
        failWith(db_, QStringLiteral("the database refused a change"));
    }
    // Steps until SQLITE_DONE and discards any rows; used for INSERT, UPDATE and DELETE.
    void run() {
        while (step()) {
        }
    }
    // Clearing the bindings as well as resetting leaves no value from the previous row behind, so
    // a statement reused in a loop starts clean each time.
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    qint64 integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    QString text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The byte count is read after sqlite3_column_text, so it measures the UTF-8 form; SQL
        // NULL comes back as a null QString.
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column)) : QString();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) failWith(db_, QStringLiteral("cannot bind a value"));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Unlike Query, this runs every statement in the text, which the multi-statement migrations need;
// the error text SQLite allocates is freed before throwing.
void execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        throw OwnCardStoreError(text);
    }
}

// Rolled back unless committed: an exception leaves the database as it was.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so a busy database fails here, within the busy
    // timeout, rather than partway through the writes.
    explicit Transaction(sqlite3* db) : db_(db) { execute(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Errors from this ROLLBACK are ignored, since a destructor that runs during unwinding
        // must not throw.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        execute(db_, "COMMIT");
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

// Each step brings the schema one version up, inside its own transaction.
const char* const kMigrations[] = {
    // 1: cards, imports, approvals.
    "CREATE TABLE cards ("
    "  id INTEGER PRIMARY KEY,"
    "  catalog_card_id TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  nickname TEXT NOT NULL DEFAULT '',"
    "  position INTEGER NOT NULL,"
    "  last_four TEXT NOT NULL DEFAULT ''"
    "    CHECK (last_four = '' OR last_four GLOB '[0-9][0-9][0-9][0-9]'),"
    "  added_at TEXT NOT NULL);"
    "CREATE TABLE imports ("
    "  id INTEGER PRIMARY KEY,"
    "  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,"
    "  file_name TEXT NOT NULL,"
    "  imported_at TEXT NOT NULL,"
    "  rows_added INTEGER NOT NULL DEFAULT 0,"
    "  duplicates_skipped INTEGER NOT NULL DEFAULT 0,"
    "  rows_refused INTEGER NOT NULL DEFAULT 0,"
    "  period_from TEXT NOT NULL DEFAULT '',"
    "  period_to TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE approvals ("
    "  id INTEGER PRIMARY KEY,"
    "  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,"
    "  import_id INTEGER NOT NULL REFERENCES imports(id) ON DELETE CASCADE,"
    "  approved_at TEXT NOT NULL,"
    "  has_time INTEGER NOT NULL,"
    "  shop TEXT NOT NULL,"
    "  amount INTEGER NOT NULL,"
    "  approval_number TEXT NOT NULL DEFAULT '',"
    "  instalment_months INTEGER NOT NULL DEFAULT 0,"
    "  foreign_use INTEGER NOT NULL DEFAULT 0,"
    "  cancellation INTEGER NOT NULL DEFAULT 0,"
    "  cancels INTEGER REFERENCES approvals(id) ON DELETE SET NULL,"
    "  net_amount INTEGER NOT NULL,"
    "  identity TEXT NOT NULL,"
    "  UNIQUE (card_id, identity));"
    "CREATE INDEX approvals_by_card_time ON approvals(card_id, approved_at);"
    "CREATE INDEX approvals_by_import ON approvals(import_id);"
    "CREATE INDEX approvals_by_cancelled ON approvals(cancels);"
    "CREATE INDEX imports_by_card ON imports(card_id);",
    // 2: the column roles chosen for a statement layout.
    "CREATE TABLE layouts ("
    "  signature TEXT PRIMARY KEY,"
    "  mapping TEXT NOT NULL,"
    "  remembered_at TEXT NOT NULL);",
};
// Migration step n lifts the schema from version n to n+1, so there must be exactly one step per
// version.
static_assert(std::size(kMigrations) == OwnCardStore::kSchemaVersion);

// The local time in ISO form is stored as text and read back with Qt::ISODate.
QString nowText() {
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

// A row with a time gives "yyyy-MM-dd HH:mm:ss" and one without gives only "yyyy-MM-dd"; has_time
// records which form was stored.
QString momentText(const StatementRow& row) {
    return row.time.isValid() ? QDateTime(row.date, row.time).toString(kMomentFormat)
                              : row.date.toString(kDayFormat);
}

// The column indexes follow the order of the SELECT lists in cards(), card() and
// cardByCatalogId(), which must stay in step with it.
OwnCard readCard(const Query& query) {
    return OwnCard{query.integer(0), query.text(1),         query.text(2),
                   query.text(3),    int(query.integer(4)), query.text(5)};
}

// Columns follow the SELECT lists of importStatement() and imports(); an empty period text parses
// to an invalid QDate.
StatementImport readImport(const Query& query) {
    StatementImport item;
    item.id = query.integer(0);
    item.cardId = query.integer(1);
    item.fileName = query.text(2);
    item.importedAt = QDateTime::fromString(query.text(3), Qt::ISODate);
    item.rowsAdded = int(query.integer(4));
    item.duplicatesSkipped = int(query.integer(5));
    item.rowsRefused = int(query.integer(6));
    item.periodFrom = QDate::fromString(query.text(7), kDayFormat);
    item.periodTo = QDate::fromString(query.text(8), kDayFormat);
    return item;
}

}  // namespace

// Throws OwnCardStoreError when the folder cannot be made or the database cannot be opened, moved
// aside or migrated.
OwnCardStore::OwnCardStore(const QString& directory) : directory_(directory) {
    if (!QDir().mkpath(directory_))
        throw OwnCardStoreError(QStringLiteral("cannot make the folder %1").arg(directory_));
    path_ = QDir(directory_).filePath(fileName());
    open();
}

OwnCardStore::~OwnCardStore() {
    closeDatabase();
}

void OwnCardStore::closeDatabase() {
    // sqlite3_close_v2 defers the close while statements are still unfinalized; db_ is cleared so
    // that later calls and the destructor do not close it twice.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void OwnCardStore::open() {
    // Sampled before opening, because SQLITE_OPEN_CREATE makes the file exist afterwards; only a
    // file that was already there is judged by isOurs().
    const bool existed = QFileInfo::exists(path_);
    const QByteArray name = QFile::encodeName(path_);
    if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // On failure SQLite may still hand back a handle that carries the message, so the text is
        // read before the handle is closed.
        const QString reason = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "cannot open");
        closeDatabase();
        throw OwnCardStoreError(QStringLiteral("cannot open %1: %2").arg(path_, reason));
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // isOurs() closes the connection and throws for a newer schema; for any other foreign file the
    // old one is moved aside and a fresh file opened at the same path.
    if (existed && !isOurs()) {
        moveAside(QStringLiteral("not a readable own-card database"));
        const QByteArray fresh = QFile::encodeName(path_);
        if (sqlite3_open_v2(fresh.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            closeDatabase();
            throw OwnCardStoreError(QStringLiteral("cannot create %1").arg(path_));
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    // This setting belongs to the connection, so every open needs it; without it the ON DELETE
    // CASCADE and SET NULL clauses that removeCard and undoImport rely on do nothing.
    execute(db_, "PRAGMA foreign_keys = ON");
    migrate();
}

// Reads only: a file is ours when SQLite reads it whole and it is empty or
// carries our schema version; a newer version is refused, not moved.
bool OwnCardStore::isOurs() {
    // A failure to prepare or step any of these reads marks the file as not ours instead of
    // propagating.
    int version = 0;
    int objects = 0;
    QString check;
    try {
        Query pragma(db_, "PRAGMA user_version");
        if (pragma.step()) version = int(pragma.integer(0));
        Query count(db_, "SELECT count(*) FROM sqlite_master");
        if (count.step()) objects = int(count.integer(0));
        // quick_check(1) stops at its first problem and returns the single row "ok" when it finds
        // none.
        Query integrity(db_, "PRAGMA quick_check(1)");
        if (integrity.step()) check = integrity.text(0);
    } catch (const OwnCardStoreError& error) {
        qCWarning(lcOwnCard) << "own-card database unreadable:" << error.what();
        return false;
    }
    if (check != QLatin1String("ok")) return false;
    // Only a file that passed the check can be refused as newer, and it is left in place rather
    // than moved.
    if (version > kSchemaVersion) {
        closeDatabase();
        throw OwnCardStoreError(
            QStringLiteral("%1 was written by a newer version of Quendra (schema %2)")
                .arg(path_)
                .arg(version));
    }
    // A readable file with no schema objects is a fresh database and is accepted; a file that has
    // objects but user_version 0 belongs to something else.
    return version > 0 || objects == 0;
}

void OwnCardStore::moveAside(const QString& why) {
    closeDatabase();
    // The name carries the current time; when it already exists, n adds "-1", "-2" and so on until
    // a free name turns up.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target;
    for (int n = 0;; ++n) {
        target = QDir(directory_)
                     .filePath(QStringLiteral("own_cards.damaged-%1%2.sqlite")
                                   .arg(stamp, n ? QStringLiteral("-%1").arg(n) : QString()));
        if (!QFileInfo::exists(target)) break;
    }
    // The connection was closed first, so the file can be renamed; a failed rename throws and no
    // new database is made.
    if (!QFile::rename(path_, target))
        throw OwnCardStoreError(
            QStringLiteral("%1 is damaged and cannot be moved aside").arg(path_));
    // A leftover rollback journal belongs with the file it was written for.
    const QString journal = path_ + QStringLiteral("-journal");
    if (QFileInfo::exists(journal)) QFile::rename(journal, target + QStringLiteral("-journal"));
    movedAside_ = target;
    qCWarning(lcOwnCard) << "own-card database moved aside to" << target << "-" << why;
}

// Starting from the stored version, a fresh file (version 0) runs both steps while a version-1
// file runs only the second.
void OwnCardStore::migrate() {
    for (int version = schemaVersion(); version < kSchemaVersion; ++version) {
        Transaction transaction(db_);
        execute(db_, kMigrations[version]);
        // The version is bumped inside the same transaction as its step, so a crash leaves either
        // both applied or neither.
        execute(db_, QStringLiteral("PRAGMA user_version = %1").arg(version + 1).toUtf8());
        transaction.commit();
    }
}

int OwnCardStore::schemaVersion() const {
    Query pragma(db_, "PRAGMA user_version");
    return pragma.step() ? int(pragma.integer(0)) : 0;
}

OwnCard OwnCardStore::addCard(const QString& catalogCardId, const QString& name,
                              const QString& lastFour) {
    Transaction transaction(db_);
    // The position is one past the highest present, so the first card gets 1 and positions follow
    // the order cards were added.
    Query insert(db_,
                 "INSERT INTO cards (catalog_card_id, name, position, last_four, added_at) "
                 "VALUES (?1, ?2, (SELECT COALESCE(MAX(position), 0) + 1 FROM cards), ?3, ?4)");
    insert.bind(1, catalogCardId).bind(2, name).bind(3, lastFour).bind(4, nowText()).run();
    // Read before the commit, inside the transaction, so no other insert on this connection can
    // slip in between.
    const qint64 id = sqlite3_last_insert_rowid(db_);
    transaction.commit();
    // The card is read back so that the values SQLite filled in, such as the empty nickname, come
    // with the result.
    return *card(id);
}

void OwnCardStore::renameCard(qint64 cardId, const QString& nickname) {
    // A single statement needs no explicit transaction; an unknown id changes nothing and reports
    // nothing.
    Query update(db_, "UPDATE cards SET nickname = ?1 WHERE id = ?2");
    update.bind(1, nickname.trimmed()).bind(2, cardId).run();
}

void OwnCardStore::removeCard(qint64 cardId) {
    Transaction transaction(db_);
    // With foreign keys on, deleting the card cascades to its imports and approvals.
    Query remove(db_, "DELETE FROM cards WHERE id = ?1");
    remove.bind(1, cardId).run();
    transaction.commit();
}

QList<OwnCard> OwnCardStore::cards() const {
    // Ties on position are broken by id, so the order stays stable.
    Query query(db_,
                "SELECT id, catalog_card_id, name, nickname, position, last_four FROM cards "
                "ORDER BY position, id");
    QList<OwnCard> result;
    while (query.step()) result.append(readCard(query));
    return result;
}

std::optional<OwnCard> OwnCardStore::card(qint64 cardId) const {
    Query query(db_,
                "SELECT id, catalog_card_id, name, nickname, position, last_four FROM cards "
                "WHERE id = ?1");
    query.bind(1, cardId);
    if (!query.step()) return std::nullopt;
    return readCard(query);
}

std::optional<OwnCard> OwnCardStore::cardByCatalogId(const QString& catalogCardId) const {
    Query query(db_,
                "SELECT id, catalog_card_id, name, nickname, position, last_four FROM cards "
                "WHERE catalog_card_id = ?1 ORDER BY position LIMIT 1");
    query.bind(1, catalogCardId);
    if (!query.step()) return std::nullopt;
    return readCard(query);
}

StatementImport OwnCardStore::importStatement(const ImportRequest& request) {
    Transaction transaction(db_);
    // Checked inside the transaction, so the throw rolls back the lock taken and nothing is
    // written.
    if (!card(request.cardId))
        throw OwnCardStoreError(
            QStringLiteral("card %1 is not one of the user's cards").arg(request.cardId));
    Query insertImport(db_,
                       "INSERT INTO imports (card_id, file_name, imported_at, rows_refused, "
                       "period_from, period_to) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insertImport.bind(1, request.cardId)
        .bind(2, request.fileName)
        .bind(3, nowText())
        .bind(4, request.rowsRefused)
        .bind(5, request.period.from.toString(kDayFormat))
        .bind(6, request.period.to.toString(kDayFormat))
        .run();
    const qint64 importId = sqlite3_last_insert_rowid(db_);

    // The amount parameter is reused for net_amount, so each new row starts with its net equal to
    // its amount until settleCancellations recomputes it.
    Query insert(db_,
                 "INSERT INTO approvals (card_id, import_id, approved_at, has_time, shop, amount, "
                 "approval_number, instalment_months, foreign_use, cancellation, net_amount, "
                 "identity) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?6, ?11) "
                 "ON CONFLICT (card_id, identity) DO NOTHING");
    int added = 0;
    for (const StatementRow& row : request.rows) {
        // Resetting first rebinds the same prepared statement for each row.
        insert.reset();
        insert.bind(1, request.cardId)
            .bind(2, importId)
            .bind(3, momentText(row))
            .bind(4, row.time.isValid() ? 1 : 0)
            .bind(5, row.shop)
            .bind(6, row.amount)
            .bind(7, row.approvalNumber)
            .bind(8, row.instalmentMonths)
            .bind(9, row.foreign ? 1 : 0)
            .bind(10, row.cancellation ? 1 : 0)
            .bind(11, row.identity)
            .run();
        // A row skipped by ON CONFLICT changes nothing, so this counts only new rows: for 10 rows
        // of which 3 are already held, added becomes 7.
        added += sqlite3_changes(db_);
    }
    // Runs before commit, so the new cancellations are linked in the same transaction as the rows
    // they arrived with.
    settleCancellations(request.cardId);

    Query counts(db_, "UPDATE imports SET rows_added = ?1, duplicates_skipped = ?2 WHERE id = ?3");
    // With the same numbers, duplicates_skipped is 10 - 7 = 3; rows_refused comes from the request
    // unchanged.
    counts.bind(1, added).bind(2, qint64(request.rows.size()) - added).bind(3, importId).run();
    if (!request.lastFour.isEmpty()) {
        // The GLOB in the WHERE clause makes a malformed value change nothing instead of tripping
        // the table's CHECK constraint and failing the whole import; a card that already has
        // digits keeps them.
        Query four(db_,
                   "UPDATE cards SET last_four = ?1 WHERE id = ?2 AND last_four = '' "
                   "AND ?1 GLOB '[0-9][0-9][0-9][0-9]'");
        four.bind(1, request.lastFour).bind(2, request.cardId).run();
    }
    transaction.commit();
    qCDebug(lcOwnCard) << "import" << importId << "added" << added << "of" << request.rows.size();
    // Read back after commit so the result carries the stored counts and the import time written
    // in text form.
    Query read(db_,
               "SELECT id, card_id, file_name, imported_at, rows_added, duplicates_skipped, "
               "rows_refused, period_from, period_to FROM imports WHERE id = ?1");
    read.bind(1, importId);
    read.step();
    return readImport(read);
}

void OwnCardStore::undoImport(qint64 importId) {
    Transaction transaction(db_);
    Query find(db_, "SELECT card_id FROM imports WHERE id = ?1");
    find.bind(1, importId);
    if (!find.step())
        throw OwnCardStoreError(QStringLiteral("import %1 does not exist").arg(importId));
    const qint64 cardId = find.integer(0);
    // Deleting these approvals sets the cancels link of any cancellation pointing at them to NULL,
    // so those cancellations can be matched again below.
    Query removeApprovals(db_, "DELETE FROM approvals WHERE import_id = ?1");
    removeApprovals.bind(1, importId).run();
    Query removeImport(db_, "DELETE FROM imports WHERE id = ?1");
    removeImport.bind(1, importId).run();
    // Relinks cancellations freed by the deletion and restores the net amount of approvals whose
    // cancellations were just removed.
    settleCancellations(cardId);
    transaction.commit();
}

QList<StatementImport> OwnCardStore::imports(qint64 cardId) const {
    Query query(db_,
                "SELECT id, card_id, file_name, imported_at, rows_added, duplicates_skipped, "
                "rows_refused, period_from, period_to FROM imports WHERE card_id = ?1 ORDER BY id");
    query.bind(1, cardId);
    QList<StatementImport> result;
    while (query.step()) result.append(readImport(query));
    return result;
}

QList<OwnApproval> OwnCardStore::approvals(qint64 cardId, const QDate& from,
                                           const QDate& to) const {
    // A linked cancellation is already netted into its approval and is hidden; an unlinked one is
    // listed with its negative amount as the net.
    Query query(db_,
                "SELECT id, card_id, import_id, approved_at, has_time, shop, amount, "
                "approval_number, instalment_months, foreign_use, cancellation, net_amount "
                "FROM approvals WHERE card_id = ?1 AND approved_at >= ?2 AND approved_at < ?3 "
                "AND NOT (cancellation = 1 AND cancels IS NOT NULL) ORDER BY approved_at, id");
    query.bind(1, cardId)
        .bind(2, from.toString(kDayFormat))
        .bind(3, to.addDays(1).toString(kDayFormat));
    QList<OwnApproval> result;
    while (query.step()) {
        OwnApproval approval;
        approval.id = query.integer(0);
        approval.cardId = query.integer(1);
        approval.importId = query.integer(2);
        const QString moment = query.text(3);
        // The first 10 characters hold the day; a time, when has_time is set, starts after the
        // separating space at index 11.
        approval.date = QDate::fromString(moment.left(10), kDayFormat);
        if (query.integer(4))
            approval.time = QTime::fromString(moment.mid(11), QStringLiteral("HH:mm:ss"));
        approval.shop = query.text(5);
        approval.amount = query.integer(6);
        approval.approvalNumber = query.text(7);
        approval.instalmentMonths = int(query.integer(8));
        approval.foreign = query.integer(9) != 0;
        approval.cancellation = query.integer(10) != 0;
        approval.netAmount = query.integer(11);
        result.append(approval);
    }
    return result;
}

void OwnCardStore::settleCancellations(qint64 cardId) {
    struct Entry {
        qint64 id;
        QString day;
        QString shop;
        qint64 amount;
        QString number;
        qint64 left;
    };
    QList<Entry> cancellations;
    {
        // Only cancellations not yet linked are matched; links made earlier stay as they are.
        Query query(db_,
                    "SELECT id, substr(approved_at, 1, 10), shop, amount, approval_number "
                    "FROM approvals WHERE card_id = ?1 AND cancellation = 1 AND cancels IS NULL "
                    "ORDER BY approved_at, id");
        query.bind(1, cardId);
        while (query.step())
            cancellations.append({query.integer(0), query.text(1), query.text(2), query.integer(3),
                                  query.text(4), 0});
    }
    if (!cancellations.isEmpty()) {
        QList<Entry> approvals;
        QHash<QString, QList<int>> byNumber;
        QHash<QString, QList<int>> byShopAmount;
        // The last column is how much of each approval is still uncancelled: its amount plus the
        // negative amounts of cancellations already linked to it.
        Query query(db_,
                    "SELECT a.id, substr(a.approved_at, 1, 10), a.shop, a.amount, "
                    "a.approval_number, a.amount + COALESCE((SELECT SUM(c.amount) FROM approvals c "
                    "WHERE c.cancels = a.id), 0) FROM approvals a WHERE a.card_id = ?1 "
                    "AND a.cancellation = 0 ORDER BY a.approved_at, a.id");
        query.bind(1, cardId);
        while (query.step()) {
            const int index = int(approvals.size());
            approvals.append({query.integer(0), query.text(1), query.text(2), query.integer(3),
                              query.text(4), query.integer(5)});
            const Entry& entry = approvals.last();
            if (!entry.number.isEmpty()) byNumber[entry.number].append(index);
            // The separator character keeps the shop and amount parts apart in the key.
            byShopAmount[entry.shop + QChar(0x1f) + QString::number(entry.amount)].append(index);
        }
        Query link(db_, "UPDATE approvals SET cancels = ?1 WHERE id = ?2");
        for (const Entry& cancel : cancellations) {
            // A cancellation's amount is negative, so its size is the positive amount it takes
            // back: -10000 gives 10000.
            const qint64 size = -cancel.amount;
            // The latest approval on or before the cancellation's day.
            const auto pick = [&](const QList<int>& candidates, bool whole) -> Entry* {
                // Candidates are listed in time order, so walking backwards finds the latest one
                // first; the string comparison skips approvals dated after the cancellation's day.
                for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
                    Entry& candidate = approvals[*it];
                    if (candidate.day > cancel.day) continue;
                    // A match by approval number may cancel part of what is left, while a fallback
                    // match by shop and amount must cancel an untouched approval of exactly that
                    // amount.
                    if (whole ? candidate.left == candidate.amount && candidate.amount == size
                              : candidate.left >= size)
                        return &candidate;
                }
                return nullptr;
            };
            Entry* target = nullptr;
            // With number "A1", a 30000 approval and a -10000 cancellation match by number;
            // without a number, a -5000 cancellation at one shop matches only an untouched 5000
            // approval there.
            if (!cancel.number.isEmpty()) target = pick(byNumber.value(cancel.number), false);
            if (!target)
                target = pick(byShopAmount.value(cancel.shop + QChar(0x1f) + QString::number(size)),
                              true);
            // A cancellation that finds nothing stays unlinked and keeps its own amount as its
            // net.
            if (!target) continue;
            // Lowering what is left keeps a later cancellation in this loop from taking more than
            // the approval still holds: 30000 drops to 20000.
            target->left -= size;
            link.reset();
            link.bind(1, target->id).bind(2, cancel.id).run();
        }
    }
    // Following the example, the approval's net becomes 30000 + (-10000) = 20000, the linked
    // cancellation's net becomes 0, and an unlinked one keeps its amount.
    Query net(db_,
              "UPDATE approvals SET net_amount = CASE WHEN cancellation = 1 THEN "
              "(CASE WHEN cancels IS NULL THEN amount ELSE 0 END) ELSE amount + "
              "COALESCE((SELECT SUM(c.amount) FROM approvals c WHERE c.cancels = approvals.id), 0) "
              "END WHERE card_id = ?1");
    net.bind(1, cardId).run();
}

std::optional<ColumnMapping> OwnCardStore::rememberedMapping(const QString& signature) const {
    Query query(db_, "SELECT mapping FROM layouts WHERE signature = ?1");
    query.bind(1, signature);
    if (!query.step()) return std::nullopt;
    // Text that mappingFromText cannot parse yields no mapping, just as when no row exists for the
    // signature.
    return StatementLayout::mappingFromText(query.text(0));
}

void OwnCardStore::rememberMapping(const QString& signature, const ColumnMapping& mapping) {
    // Saving a signature again replaces its mapping and time, so each layout keeps one mapping.
    Query query(db_,
                "INSERT INTO layouts (signature, mapping, remembered_at) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (signature) DO UPDATE SET mapping = excluded.mapping, "
                "remembered_at = excluded.remembered_at");
    query.bind(1, signature)
        .bind(2, StatementLayout::mappingToText(mapping))
        .bind(3, nowText())
        .run();
}

QMap<QString, ColumnMapping> OwnCardStore::rememberedMappings() const {
    Query query(db_, "SELECT signature, mapping FROM layouts");
    QMap<QString, ColumnMapping> result;
    // Rows whose mapping text does not parse are left out of the map.
    while (query.step())
        if (const auto mapping = StatementLayout::mappingFromText(query.text(1)))
            result.insert(query.text(0), *mapping);
    return result;
}

}  // namespace quendra
