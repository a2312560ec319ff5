/*
 * Checks that the box store's SQLite files come through a writer process killed with SIGKILL. Each
 * round starts the quendra-box-writer helper on a temporary folder and reads its standard output
 * until enough "flushed" lines appear. It then kills the helper, checks the files with SQLite's
 * own integrity check and reopens them through BoxStore in this process. The first test reads back
 * every entry the helper reported and the preference value. The second repeats large writes and
 * checks that the "-wal" log is within Box::kLogLimitBytes after reopening. Rounds share one
 * folder, so each starts on what the last kill left.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "box_store.h"

using namespace quendra;

namespace {

QString integrityOf(const QString& path) {
    sqlite3* db = nullptr;
    QString result = "cannot open";
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        // sqlite3_finalize accepts a null statement, so this runs whether or not prepare
        // succeeded.
        sqlite3_finalize(stmt);
    }
    // Closed unconditionally because sqlite3_open_v2 can hand back a handle even when opening
    // fails; closing a null handle does nothing.
    sqlite3_close(db);
    return result;
}

TEST(BoxCrash, EveryFlushedValueSurvivesSigkill) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each round waits for more output than the last (40, 65 then 90 "flushed"), so the kill lands
    // later in the writing each time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(QUENDRA_BIN_DIR "/quendra-box-writer", {dir.path()});
        ASSERT_TRUE(writer.waitForStarted());
        QByteArray out;
        const int wanted = 40 + round * 25;
        // Polls for up to 60000 ms; each poll waits at most 50 ms for new output before counting
        // again.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                writer.waitForReadyRead(50);
                out += writer.readAllStandardOutput();
                // Counts occurrences in all output gathered so far, not only in the newest chunk.
                return out.count("flushed") >= wanted;
            },
            60000));
        writer.kill();  // SIGKILL: no chance to close anything
        writer.waitForFinished();
        // Collects output that was already written before the kill but not yet read.
        out += writer.readAllStandardOutput();

        const QList<QByteArray> lines = out.trimmed().split('\n');
        // Takes the number after the last space of the last output line, e.g. a last line ending
        // in " 64" gives 64. A cut-off or non-numeric last line gives 0, and the next assertion
        // fails.
        const qint64 lastFlushed = lines.last().split(' ').last().toLongLong();
        ASSERT_GT(lastFlushed, 0);

        // Both files must pass the check before BoxStore touches them, so a repair made on open
        // cannot hide damage.
        for (const char* name : {"cache", "app"}) {
            EXPECT_EQ(integrityOf(QDir(dir.path()).filePath(BoxStore::fileNameFor(name))), "ok");
        }
        // Closing and re-initialising makes this process read the folder afresh each round, not
        // boxes still open from the previous round.
        BoxStore::instance().closeAll();
        BoxStore::instance().init(dir.path());
        Box* cache = BoxStore::instance().openBox("cache", true).result();
        Box* prefs = BoxStore::instance().openBox("app", false).result();
        // Nothing was moved aside: both files were readable.
        EXPECT_TRUE(QDir(dir.path()).entryList({"*.corrupt-*"}, QDir::Files).isEmpty());
        // Inclusive range: every index from 0 through lastFlushed was reported, so each must exist
        // and hold its own index in "n".
        for (qint64 i = 0; i <= lastFlushed; ++i) {
            const auto value = cache->get(QStringLiteral("entry-%1").arg(i));
            ASSERT_TRUE(value.has_value()) << "entry " << i << " was reported written";
            const QJsonObject json = QJsonDocument::fromJson(value->toString().toUtf8()).object();
            ASSERT_EQ(json.value("n").toInteger(), i);
        }
        // The preference value must be at least the last flushed index.
        EXPECT_GE(prefs->get("keyForThemeId")->toLongLong(), lastFlushed);
        BoxStore::instance().closeAll();
    }
}

// Large writes killed again and again: the log left behind is folded back at
// the next start, so it never outgrows its limit for long.
TEST(BoxCrash, TheLogStaysBoundedAcrossKills) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cacheFile = QDir(dir.path()).filePath(BoxStore::fileNameFor("cache"));
    // Four rounds with the "big" argument; only two "flushed" lines are awaited, so each kill
    // comes early in large writes.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(QUENDRA_BIN_DIR "/quendra-box-writer", {dir.path(), "big"});
        ASSERT_TRUE(writer.waitForStarted());
        QByteArray out;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                writer.waitForReadyRead(50);
                out += writer.readAllStandardOutput();
                return out.count("flushed") >= 2;
            },
            60000));
        writer.kill();
        writer.waitForFinished();

        // Only the cache box is checked here.
        EXPECT_EQ(integrityOf(cacheFile), "ok");
        BoxStore::instance().closeAll();
        BoxStore::instance().init(dir.path());
        Box* cache = BoxStore::instance().openBox("cache", true).result();
        // Measured after openBox, so it is the reopening that must have brought the log back
        // within the limit. A missing log file reads as size 0 and passes.
        EXPECT_LE(QFileInfo(cacheFile + "-wal").size(), Box::kLogLimitBytes);
        // The first entry must survive every round, not only the first.
        EXPECT_TRUE(cache->containsKey("entry-0"));
        BoxStore::instance().closeAll();
    }
}

}  // namespace
