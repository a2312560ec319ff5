// `Quendra --import-statement FILE --card CARD_ID` run for real, without a
// window, against the sample back-end's catalogue.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "owncard/owncard_test_support.h"
#include "support/sample_backend_process.h"

namespace quendra {
namespace {

using testing::statementFixture;

// Outcome of one process run. The status is the exit code, or -1 when the process did not exit
// normally, so a crash can never match an expected status. Only the program's own prefixed lines
// are kept, split by stream.
struct ImportRun {
    int status = -1;
    QStringList out;      // the program's own "Quendra: ..." lines on stdout
    QStringList reasons;  // and on stderr
};

// Keeps only lines starting with "Quendra: ", so any other output on either stream does not change
// the line counts the tests check.
QStringList ownLines(const QByteArray& bytes) {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(bytes).split('\n'))
        if (line.startsWith(QStringLiteral("Quendra: "))) lines << line;
    return lines;
}

// Each test gets fresh config, data and scratch directories and its own sample back-end process.
// Every run of one test shares dataDir, so an import sees the cards that earlier runs stored.
class ImportStatementTest : public ::testing::Test {
protected:
    QTemporaryDir configDir;
    QTemporaryDir dataDir;  // one store for every run of a test
    QTemporaryDir filesDir;
    testing::SampleBackendProcess backend;

    // Starts the binary with display variables removed. The data and config locations point at the
    // temporary directories, and the API base URL points at the sample back-end. The wait lasts up
    // to 60 seconds.
    ImportRun run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");  // no window, so no display is needed
        env.remove("QT_QPA_PLATFORM");
        env.insert("QUENDRA_DATA_DIR", dataDir.path());
        env.insert("XDG_CONFIG_HOME", configDir.path());
        env.insert("QUENDRA_API_BASE_URL", backend.baseUrl());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENDRA_BIN_DIR "/Quendra"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << "the import did not end";
        ImportRun result;
        // A crash or kill becomes -1 rather than whatever exit code Qt reports for it.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = ownLines(process.readAllStandardOutput());
        result.reasons = ownLines(process.readAllStandardError());
        return result;
    }

    // Opens the store afresh from dataDir, so it reads what the finished process wrote.
    std::vector<OwnCard> cards() {
        OwnCardStore store(dataDir.path());
        const auto list = store.cards();
        return {list.begin(), list.end()};
    }
};

TEST_F(ImportStatementTest, ImportsIntoACardFromTheCatalogueOnceOnly) {
    const QString file = statementFixture("statement_cp949.csv");
    // A row cannot be read: nothing is imported unless the user says so.
    ImportRun refused = run({"--import-statement", file, "--card", "KB_00100_00"});
    EXPECT_EQ(refused.status, 7);
    ASSERT_EQ(refused.reasons.size(), 1);
    EXPECT_TRUE(refused.reasons[0].contains(QStringLiteral("line 16")))
        << refused.reasons[0].toStdString();
    EXPECT_TRUE(cards().empty());

    const ImportRun first =
        run({"--import-statement", file, "--card", "KB_00100_00", "--skip-unreadable"});
    EXPECT_EQ(first.status, 0) << first.reasons.join('\n').toStdString();
    ASSERT_EQ(first.out.size(), 1);
    EXPECT_TRUE(first.out[0].contains(QStringLiteral("12 added, 0 already there, 1 unreadable")))
        << first.out[0].toStdString();
    const auto held = cards();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].catalogCardId, QStringLiteral("KB_00100_00"));
    EXPECT_EQ(held[0].name, QStringLiteral("KB국민 스타일 II 체크카드"));
    EXPECT_EQ(held[0].lastFour, QStringLiteral("1234"));

    const ImportRun again = run({"--import-statement", statementFixture("statement.xls"), "--card",
                                 "KB_00100_00", "--skip-unreadable"});
    EXPECT_EQ(again.status, 0);
    ASSERT_EQ(again.out.size(), 1);
    EXPECT_TRUE(again.out[0].contains(QStringLiteral("0 added, 12 already there")))
        << again.out[0].toStdString();
    EXPECT_EQ(cards().size(), 1u);
}

// Every argument set must fail with its status, print exactly one reason on stderr and nothing on
// stdout. Once all cases have run, no card may have been stored.
TEST_F(ImportStatementTest, RefusesWithAStatusAndOneLine) {
    const QString empty = testing::writeFile(filesDir, "empty.csv", QByteArray());
    const QString good = statementFixture("statement_utf8_bom.csv");
    const struct {
        QStringList arguments;
        int status;
        const char* why;
    } cases[] = {
        {{"--import-statement", good}, 2, "no card"},
        {{"--import-statement", "--card", "KB_00100_00"}, 2, "no file"},
        {{"--import-statement", empty, "--card", "KB_00100_00"}, 5, "an empty file"},
        {{"--import-statement", filesDir.filePath("없는.csv"), "--card", "KB_00100_00"},
         5,
         "a file that does not exist"},
        {{"--import-statement", statementFixture("statement_unknown_columns.csv"), "--card",
          "KB_00100_00"},
         6,
         "columns that are not recognised"},
        {{"--import-statement", good, "--card", "NO_SUCH_CARD", "--skip-unreadable"},
         4,
         "a card the catalogue does not know"},
    };
    for (const auto& c : cases) {
        const ImportRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.why;
        EXPECT_EQ(result.reasons.size(), 1)
            << c.why << ": " << result.reasons.join('\n').toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << c.why;
    }
    EXPECT_TRUE(cards().empty());
}

}  // namespace
}  // namespace quendra
