// The importer reads on a worker thread and hands back a preview with
// progress; its failures arrive as the reader's message.
#include <gtest/gtest.h>

#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "owncard/owncard_test_support.h"

namespace quendra {
namespace {

using testing::statementFixture;

// The watcher's signals are delivered while qWaitFor spins the event loop for up to 20 seconds.
// The read reports progress out of 100 and ends at 100, and its preview commits all twelve rows
// like a direct read.
TEST(StatementImporterTest, ReadsOffTheCallingThreadWithProgress) {
    QTemporaryDir dir;
    OwnCardStore store(dir.path());
    StatementImporter importer(store);
    QFutureWatcher<StatementPreview> watcher;
    QList<int> progress;
    QObject::connect(&watcher, &QFutureWatcher<StatementPreview>::progressValueChanged,
                     [&](int value) { progress << value; });
    watcher.setFuture(importer.read(statementFixture("statement.xlsx")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, 20000));
    const StatementPreview preview = watcher.result();
    EXPECT_EQ(preview.fileName, QStringLiteral("statement.xlsx"));
    EXPECT_EQ(preview.parsed.rows.size(), 12);
    EXPECT_EQ(watcher.progressMaximum(), 100);
    EXPECT_EQ(watcher.progressValue(), 100);

    const OwnCard card = store.addCard(QStringLiteral("KB_00100_00"), QStringLiteral("카드"));
    EXPECT_EQ(importer.commit(card.id, preview).rowsAdded, 12);
}

TEST(StatementImporterTest, AFileThatCannotBeReadFailsTheFutureWithItsMessage) {
    QTemporaryDir dir;
    OwnCardStore store(dir.path());
    const QString empty = testing::writeFile(dir, "빈파일.csv", QByteArray());
    // An empty file makes the future fail with StatementReadError instead of yielding a preview.
    QFuture<StatementPreview> future = StatementImporter(store).read(empty);
    QString message;
    bool workerThread = false;
    // Without a context object the failure handler runs on the thread that ran the read, which the
    // test records by comparing it with the application's thread.
    QFuture<void> handled =
        future.then([](const StatementPreview&) {}).onFailed([&](const StatementReadError& error) {
            message = error.message();
            workerThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.isFinished(); }, 20000));
    // This is the same empty-file text the reader test expects for empty.csv.
    EXPECT_TRUE(message.contains(QStringLiteral("빈 파일"))) << message.toStdString();
    EXPECT_TRUE(workerThread);
}

}  // namespace
}  // namespace quendra
