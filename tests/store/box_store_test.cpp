/*
 * Tests BoxStore and its Box objects through their public calls, and use raw SQLite connections to
 * inspect, lock or tamper with the box files. Each test gets a fresh temporary directory and a
 * store initialised on it, and TearDown closes every box it left open. The tests check that put is
 * visible at once but reaches the disk later through the returned future. They cover reopening
 * between put/flush rounds, typed value round trips, write failure rollback, and refusing or
 * setting aside unreadable and foreign files depending on whether the box is recreatable. They
 * also cover age and size retention and keeping both the file and its -wal log small.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "box_store.h"

using namespace quendra;

namespace {

// A file that cannot be opened reads as an empty array, so a missing -wal file and an empty one
// compare alike.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// As a gtest fatal assertion inside a void helper, a failed open returns from this helper only;
// the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class BoxStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Boxes opened later are stored under this directory, which pathOf relies on.
        store.init(dir.path());
    }
    void TearDown() override { store.closeAll(); }
    QString pathOf(const QString& name) const {
        // Goes through fileNameFor so the tests never hard-code how a box name maps to a file
        // name.
        return QDir(dir.path()).filePath(BoxStore::fileNameFor(name));
    }
    Box* open(const QString& name, bool recreatable = false) {
        // Blocks on the open future; a failed open comes out of result() as an exception, which
        // the tests catch as BoxOpenError.
        return store.openBox(name, recreatable).result();
    }
    QTemporaryDir dir;
    BoxStore store;
};

TEST_F(BoxStoreTest, WrittenValueIsVisibleBeforeItReachesTheDisk) {
    Box* box = open("app");
    QFuture<void> written = box->put("keyForThemeId", qint64(1));
    // put must not finish synchronously; the value is served from the pending writes until the
    // future completes.
    EXPECT_FALSE(written.isFinished());
    EXPECT_EQ(box->get("keyForThemeId")->toLongLong(), 1);
    EXPECT_EQ(box->diskCount(), 0);
    // qWaitFor spins the event loop until the write lands or its default timeout runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return written.isFinished(); }));
    EXPECT_EQ(box->diskCount(), 1);
    EXPECT_EQ(box->pendingCount(), 0);
}

TEST_F(BoxStoreTest, ValuesKeepTheirTypeAcrossReopen) {
    struct Case {
        const char* key;
        QVariant value;
        QMetaType::Type type;
    };
    // The integer case lies beyond 2^53, so a trip through a double would change it, and the
    // string compare below would catch that; 42 shows a plain int comes back widened to LongLong.
    const Case cases[] = {
        {"text", QString::fromUtf8("카드정보 '퀜드라'"), QMetaType::QString},
        {"integer", QVariant::fromValue<qint64>(-9007199254740993LL), QMetaType::LongLong},
        {"small int", 42, QMetaType::LongLong},
        {"true", true, QMetaType::Bool},
        {"false", false, QMetaType::Bool},
        {"real", 2.5, QMetaType::Double},
        {"empty text", QString(""), QMetaType::QString},
    };
    Box* box = open("app");
    for (const Case& c : cases) box->put(c.key, c.value);
    ASSERT_TRUE(box->flush());
    // Closing and reopening forces every get below to be answered from the file, not from memory.
    store.closeAll();

    box = open("app");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto value = box->get(c.key);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->typeId(), int(c.type));
        EXPECT_EQ(value->toString(), c.value.toString());
    }
    EXPECT_FALSE(box->get("never written").has_value());
}

// Opening a box only reads: a start that changes nothing must not write (and
// sync) the files, or every start waits for the disk.
TEST_F(BoxStoreTest, ReopeningABoxWritesNothing) {
    Box* box = open("app");
    box->put("keyForThemeId", qint64(2));
    ASSERT_TRUE(box->flush());
    store.closeAll();
    const QByteArray before = readAll(pathOf("app"));
    ASSERT_FALSE(before.isEmpty());

    // Opens and closes twice, so a write made only by a later open would still change the bytes.
    for (int i = 0; i < 2; ++i) {
        box = open("app");
        EXPECT_EQ(box->get("keyForThemeId")->toLongLong(), 2);
        store.closeAll();
    }
    EXPECT_EQ(readAll(pathOf("app")), before);
    // Passes whether the log is absent or empty, since readAll gives an empty array for a missing
    // file.
    EXPECT_EQ(readAll(pathOf("app") + "-wal").size(), 0);
}

TEST_F(BoxStoreTest, LaterWriteOfTheSameKeyWins) {
    Box* box = open("cache", true);
    box->put("k", QString("one"));
    // Both puts of "k" before one flush end up as a single row, so diskCount is 2: "k" and
    // "other".
    box->put("k", QString("two"));
    box->put("other", QString("x"));
    ASSERT_TRUE(box->flush());
    box->put("k", QString("three"));
    ASSERT_TRUE(box->flush());
    EXPECT_EQ(box->get("k")->toString(), "three");
    EXPECT_EQ(box->get("other")->toString(), "x");
    EXPECT_EQ(box->diskCount(), 2);
}

TEST_F(BoxStoreTest, FailedDiskWriteRevertsToThePreviousValue) {
    Box* box = open("app");
    box->put("keyForThemeId", qint64(0));
    ASSERT_TRUE(box->flush());

    // Another connection holds the write lock, so the box's write fails.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(pathOf("app").toUtf8().constData(), &other), SQLITE_OK);
    // The exclusive transaction holds the file's write lock until the rollback below, so the box's
    // next write cannot commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    QFuture<void> written = box->put("keyForThemeId", qint64(2));
    // Queued behind the failing write, this entry is discarded along with it, as the checks below
    // show.
    box->put("fresh", true);
    EXPECT_EQ(box->get("keyForThemeId")->toLongLong(), 2);
    // The long timeout leaves room for the box to wait on the lock before it gives up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return written.isFinished(); }, 5000));
    // The future carries the StoreError, and waitForFinished rethrows it here.
    EXPECT_THROW(written.waitForFinished(), StoreError);
    // After the failure, get falls back to the last value on disk: the pending 2 and the pending
    // "fresh" are both gone.
    EXPECT_EQ(box->get("keyForThemeId")->toLongLong(), 0);
    EXPECT_FALSE(box->get("fresh").has_value());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The box still works once the lock is gone.
    box->put("keyForThemeId", qint64(1));
    EXPECT_TRUE(box->flush());
    EXPECT_EQ(box->get("keyForThemeId")->toLongLong(), 1);
}

TEST_F(BoxStoreTest, UnsupportedValueTypeFailsWithoutChangingTheBox) {
    Box* box = open("app");
    // A list has no stored form, so the future fails and nothing is kept in memory.
    QFuture<void> written = box->put("list", QVariantList{1, 2});
    EXPECT_THROW(written.waitForFinished(), StoreError);
    EXPECT_FALSE(box->get("list").has_value());
}

TEST_F(BoxStoreTest, CorruptCacheBoxIsMovedAsideAndRecreated) {
    const QByteArray garbage("this is not a database, just some bytes of a broken file....");
    writeFile(pathOf("cache"), garbage);

    // Being recreatable, the unreadable file is renamed aside with a ".corrupt-" suffix and an
    // empty box takes its place.
    Box* box = open("cache", /*recreatable=*/true);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->get("anything").has_value());
    box->put("k", QString("v"));
    EXPECT_TRUE(box->flush());

    const QStringList aside =
        QDir(dir.path()).entryList({BoxStore::fileNameFor("cache") + ".corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The set-aside copy keeps the original bytes exactly.
    EXPECT_EQ(readAll(QDir(dir.path()).filePath(aside.first())), garbage);
}

TEST_F(BoxStoreTest, UnreadableAppBoxIsRefusedAndLeftUntouched) {
    // A page-sized file of one repeated byte has no database header.
    const QByteArray garbage(4096, '\x5a');
    writeFile(pathOf("app"), garbage);
    try {
        open("app", /*recreatable=*/false);
        FAIL() << "an unreadable app box must not open";
    } catch (const BoxOpenError& error) {
        EXPECT_EQ(error.path(), pathOf("app"));
        EXPECT_FALSE(error.reason().isEmpty());
    }
    EXPECT_EQ(readAll(pathOf("app")), garbage);
    // Exactly one "app*" file remains, so the failed open created no -wal or -shm files beside it.
    EXPECT_EQ(QDir(dir.path()).entryList({"app*"}, QDir::Files).size(), 1);
    // A refused box is not registered in the store.
    EXPECT_EQ(store.box("app"), nullptr);
}

// A box whose schema page is whole but whose value pages were overwritten:
// the layout check passes it, the content check does not.
TEST_F(BoxStoreTest, ContentCheckFindsDamageBehindAReadableSchema) {
    {
        Box* box = open("app");
        for (int i = 0; i < 64; ++i) box->put(QString("key%1").arg(i), QString(2000, QChar('v')));
        ASSERT_TRUE(box->flush());
        store.closeAll();
    }
    QFile file(pathOf("app"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages 8 to 11 (bytes 32,768 to 49,151) are overwritten; the size check makes sure that range
    // lies inside the file, while page 0 with the schema stays whole.
    ASSERT_GT(file.size(), 16 * 4096);
    file.seek(8 * 4096);
    file.write(QByteArray(4 * 4096, '\x5a'));
    file.close();

    EXPECT_NO_THROW(open("app"));  // the layout alone looks like a box
    store.closeAll();
    const QByteArray damaged = readAll(pathOf("app"));
    // Not recreatable: the content check throws, the file stays byte for byte, and nothing is
    // recorded as set aside.
    EXPECT_THROW(store.openBox("app", false, Box::OpenCheck::Content).result(), BoxOpenError);
    EXPECT_EQ(readAll(pathOf("app")), damaged);
    EXPECT_TRUE(store.setAsideFiles().empty());

    // Recreatable: moved aside whole, recorded, and a new empty box in its place.
    Box* fresh = store.openBox("app", true, Box::OpenCheck::Content).result();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->get("key1").has_value());
    // Each set-aside file is recorded with the box name, its new path and a reason.
    ASSERT_EQ(store.setAsideFiles().size(), 1u);
    const BoxStore::SetAsideFile& aside = store.setAsideFiles().front();
    EXPECT_EQ(aside.boxName, "app");
    EXPECT_TRUE(aside.movedTo.startsWith(pathOf("app") + ".corrupt-"))
        << aside.movedTo.toStdString();
    EXPECT_TRUE(aside.reason.contains("damaged")) << aside.reason.toStdString();
    EXPECT_EQ(readAll(aside.movedTo), damaged);
}

// A value far beyond anything the app writes would be loaded whole by every
// lookup of the box: a content-checked open keeps it in a table of its own.
TEST_F(BoxStoreTest, AnOversizedValueIsKeptApartFromTheBoxAtOpen) {
    // 5,242,880 characters, one string kept whole in a single value.
    const QString huge(5 * 1024 * 1024, QChar('h'));
    {
        Box* box = open("app");
        box->put("huge", huge);
        box->put("keyForThemeId", qint64(2));
        ASSERT_TRUE(box->flush());
        store.closeAll();
    }
    // The content-checked open moves "huge" out of the box's reach, while the ordinary key stays
    // readable.
    Box* box = store.openBox("app", false, Box::OpenCheck::Content).result();
    EXPECT_FALSE(box->get("huge").has_value());
    EXPECT_EQ(box->get("keyForThemeId")->toLongLong(), 2);
    store.closeAll();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(pathOf("app").toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* kept = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT length(value) FROM oversized_entries WHERE key = 'huge'", -1,
                           &kept, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(kept), SQLITE_ROW);
    // SQLite's length() of text counts characters, so the whole 5,242,880-character string was
    // moved, not cut short.
    EXPECT_EQ(sqlite3_column_int64(kept, 0), huge.size());
    sqlite3_finalize(kept);
    sqlite3_close(db);
}

// A SQLite file made by something else, with the given schema.
void makeDatabase(const QString& path, const char* schema) {
    sqlite3* db = nullptr;
    // Each step is asserted; a failure leaves the helper early and the test reports it.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

struct ForeignFileCase {
    const char* name;
    // The name also becomes the test name suffix through the lambda passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char* schema;  // null: bytes that are no database at all
};

// Lets gtest print a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const ForeignFileCase& c, std::ostream* out) {
    *out << c.name;
}

class ForeignFileTest : public BoxStoreTest,
                        public ::testing::WithParamInterface<ForeignFileCase> {};

// A file that is not a box is refused before anything is written to it: the
// app box is left byte for byte, the cache's is moved aside unchanged.
TEST_P(ForeignFileTest, IsRefusedUnchanged) {
    const ForeignFileCase& c = GetParam();
    // Both passes use separate file names, so the app pass and the cache pass cannot see each
    // other's files.
    for (const bool recreatable : {false, true}) {
        SCOPED_TRACE(recreatable ? "cache" : "app");
        const QString name = recreatable ? QStringLiteral("cache") : QStringLiteral("app");
        if (c.schema) {
            makeDatabase(pathOf(name), c.schema);
        } else {
            writeFile(pathOf(name), QByteArray(4096, '\x5a'));
        }
        const QByteArray before = readAll(pathOf(name));
        ASSERT_FALSE(before.isEmpty());
        if (!recreatable) {
            EXPECT_THROW(open(name), BoxOpenError);
            EXPECT_EQ(readAll(pathOf(name)), before);
            // Only the box file itself may exist: no -wal, -shm or set-aside copy.
            EXPECT_EQ(QDir(dir.path()).entryList({name + "*"}, QDir::Files),
                      QStringList{BoxStore::fileNameFor(name)});
        } else {
            Box* box = open(name, true);
            ASSERT_NE(box, nullptr);
            const QStringList aside =
                QDir(dir.path())
                    .entryList({BoxStore::fileNameFor(name) + ".corrupt-*"}, QDir::Files);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(readAll(QDir(dir.path()).filePath(aside.first())), before);
        }
    }
}

// Together the cases show that an entries table must have exactly the box's columns: different
// columns and one extra column are both refused, like a non-database or a database with unrelated
// tables.
INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileTest,
    ::testing::Values(ForeignFileCase{"not_a_database", nullptr},
                      ForeignFileCase{"other_tables",
                                      "CREATE TABLE notes (id INTEGER, text TEXT);"
                                      "INSERT INTO notes VALUES (1, 'keep me');"},
                      ForeignFileCase{"entries_of_another_layout",
                                      "CREATE TABLE entries (something_else TEXT);"},
                      ForeignFileCase{"entries_with_an_extra_column",
                                      "CREATE TABLE entries (key TEXT, type INTEGER, value, x);"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxStoreTest, AnEmptyDatabaseBecomesABox) {
    // A valid SQLite file with no tables is adopted as a box, unlike the foreign files above.
    makeDatabase(pathOf("app"), "PRAGMA user_version = 0;");
    Box* box = open("app");
    ASSERT_NE(box, nullptr);
    box->put("k", true);
    EXPECT_TRUE(box->flush());
}

TEST_F(BoxStoreTest, PendingWritesAreFlushedWhenTheBoxCloses) {
    Box* box = open("app");
    box->put("keyForUsePortraitCardImage", false);
    // closeAll writes out the pending put that was never flushed.
    store.closeAll();
    box = open("app");
    EXPECT_EQ(box->get("keyForUsePortraitCardImage"), QVariant(false));
}

}  // namespace

// --- retention and the log ------------------------------------------------------

qint64 fileSize(const QString& path) {
    // QFileInfo gives 0 for a missing file, so a missing -wal adds nothing to the sums below.
    return QFileInfo(path).size();
}

void execute(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // On failure, SQLite's own error message is printed with the assertion.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(BoxStoreTest, RetentionDropsWhatIsTooOldAtOnceAndAfterEveryWrite) {
    // 1,800,000 ms is thirty minutes; the third put argument is the entry's stamp in ms since the
    // epoch.
    constexpr qint64 kAge = 1'800'000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Box* box = open("cache", true);
    box->put("fresh", QString("f"), now - 60'000);
    box->put("stale", QString("s"), now - kAge);        // exactly as old as the limit
    box->put("future", QString("c"), now + 3'600'000);  // the clock was set back
    ASSERT_TRUE(box->flush());
    store.closeAll();
    // An entry from before entries had stamps: its age is unknown.
    execute(pathOf("cache"), "INSERT INTO entries VALUES('unstamped', 0, 'old')");

    box = open("cache", true);
    EXPECT_EQ(box->diskCount(), 4);
    // setRetention prunes at once: "stale" is at least kAge old by now, and "unstamped" goes with
    // it, leaving 2 of 4.
    box->setRetention({.maxAgeMs = kAge});
    EXPECT_EQ(box->diskCount(), 2);
    EXPECT_TRUE(box->containsKey("fresh"));
    EXPECT_TRUE(box->containsKey("future"));
    EXPECT_FALSE(box->containsKey("stale"));
    EXPECT_FALSE(box->containsKey("unstamped"));

    // Later writes are followed by the same pruning.
    box->put("late", QString("l"), now - 2 * kAge);
    EXPECT_TRUE(box->containsKey("late"));  // until it reaches the disk
    ASSERT_TRUE(box->flush());
    // The pruning that follows the flush removes "late", whose stamp is twice the limit old.
    EXPECT_FALSE(box->containsKey("late"));
    EXPECT_TRUE(box->containsKey("fresh"));
}

TEST_F(BoxStoreTest, RetentionKeepsTheNewestThatFitOldestOutFirst) {
    constexpr qint64 kMax = 100 * 1024;
    Box* box = open("cache", true);
    box->setRetention({.maxBytes = kMax});
    const QString value(10 * 1024, QChar('v'));
    // Two-digit padding keeps every key three characters long, so all entries weigh the same: 3
    // plus 10,240 gives 10,243 bytes.
    const auto key = [](int i) { return QStringLiteral("k%1").arg(i, 2, 10, QChar('0')); };
    for (int i = 0; i < 30; ++i) {
        box->put(key(i), value, 1000 + i);
        ASSERT_TRUE(box->flush());
        ASSERT_LE(box->diskBytes(), kMax) << "after entry " << i;
    }
    // Nine entries of 10,243 bytes fit in 102,400; a tenth would not.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(box->containsKey(key(i)), i >= 21) << i;

    // Written anew, an old key counts as new and the oldest left goes instead.
    box->put(key(21), value, 2000);
    box->put(key(30), value, 2001);
    // After this flush there are 11 candidates; the two lowest stamps, k22 at 1022 and k23 at
    // 1023, go, and nine remain.
    ASSERT_TRUE(box->flush());
    EXPECT_TRUE(box->containsKey(key(21)));
    EXPECT_TRUE(box->containsKey(key(30)));
    EXPECT_FALSE(box->containsKey(key(22)));
    EXPECT_LE(box->diskBytes(), kMax);
}

struct ShrinkCase {
    const char* name;
    bool olderLayout;  // made before freed pages could be given back
};

class PruneShrinkTest : public BoxStoreTest, public ::testing::WithParamInterface<ShrinkCase> {};

// Pruning gives the space back to the file system, also in a box file made
// before pages could be given back.
TEST_P(PruneShrinkTest, TheFileShrinksToWhatIsKept) {
    constexpr int kEntries = 64;
    // 64 × 131,072 = 8,388,608 bytes.
    constexpr int kEntryBytes = 128 * 1024;  // 8 MB in all
    if (GetParam().olderLayout) {
        // Writes the box layout by hand in WAL mode: 64 rows, each the 131,072-character hex text
        // of 65,536 zero bytes with '0' replaced by 'x'. This matches kEntryBytes.
        execute(pathOf("cache"),
                "PRAGMA journal_mode=WAL;"
                "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value) WITHOUT ROWID;"
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 63) "
                "INSERT INTO entries SELECT 'k' || i, 0, replace(hex(zeroblob(65536)), '0', 'x') "
                "FROM n;");
    } else {
        Box* box = open("cache", true);
        for (int i = 0; i < kEntries; ++i) {
            box->put(QStringLiteral("k%1").arg(i), QString(kEntryBytes, QChar('x')), 1000 + i);
        }
        ASSERT_TRUE(box->flush());
        store.closeAll();
    }
    Box* box = open("cache", true);
    ASSERT_EQ(box->diskCount(), kEntries);
    // The file plus its log must start larger than the data, so that any shrinking can be
    // measured.
    ASSERT_GT(fileSize(pathOf("cache")) + fileSize(pathOf("cache") + "-wal"),
              kEntries * kEntryBytes);

    box->setRetention({.maxBytes = 512 * 1024});
    // The put and flush make sure a write is followed by pruning to 512 KiB.
    box->put("new", QString("n"));
    ASSERT_TRUE(box->flush());
    EXPECT_LE(box->diskBytes(), 512 * 1024);
    // What is kept plus at most the spare pages the box holds on to.
    EXPECT_LT(fileSize(pathOf("cache")), 2 * 1024 * 1024);
    EXPECT_LE(fileSize(pathOf("cache") + "-wal"), Box::kLogLimitBytes);
    EXPECT_EQ(box->get("new"), QVariant(QString("n")));
}

INSTANTIATE_TEST_SUITE_P(Boxes, PruneShrinkTest,
                         ::testing::Values(ShrinkCase{"new_box", false},
                                           ShrinkCase{"older_layout", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxStoreTest, TheLogIsCutBackAfterLargeWrites) {
    Box* box = open("app");
    const QString big(1024 * 1024, QChar('x'));
    for (int round = 0; round < 4; ++round) {
        // Six megabytes in one write, more than the log may keep.
        for (int i = 0; i < 6; ++i)
            box->put(QStringLiteral("k%1").arg(i), big + QChar('0' + round));
        // Each round rewrites six values of 1,048,577 characters; the log must be cut back to
        // kLogLimitBytes after every flush.
        ASSERT_TRUE(box->flush());
        EXPECT_LE(fileSize(pathOf("app") + "-wal"), Box::kLogLimitBytes) << "round " << round;
    }
    store.closeAll();
    box = open("app");
    // The suffix '3' shows that the last round's value survived the reopen.
    EXPECT_EQ(box->get("k5")->toString().right(1), "3");
}
