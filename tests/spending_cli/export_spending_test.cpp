// `Quendra --export-spending YYYY-MM FILE` and the other commands that open no
// window, run for real against the sample back-end. A command prints its
// result or one reason line and nothing else: each run's whole stderr is checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "spending/spending_test_support.h"
#include "support/sample_backend_process.h"
#include "support/special_files.h"

namespace quendra {
namespace {

struct CommandRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// One line starting "Quendra: ", and nothing else.
::testing::AssertionResult isOneReasonLine(const QByteArray& err) {
    static const QRegularExpression line(QStringLiteral("^Quendra: [^\\n]+\\n$"));
    if (line.match(QString::fromUtf8(err)).hasMatch()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "stderr is not one reason line:\n" << err.toStdString();
}

class ExportSpendingTest : public ::testing::Test {
protected:
    QTemporaryDir configDir;
    QTemporaryDir outDir;
    QTemporaryDir dataDir;

    QString out(const char* name = "지출.csv") const {
        return outDir.filePath(QString::fromUtf8(name));
    }

    // Each run has its own store unless `keepStore`: no document comes from an
    // earlier run's cache.
    CommandRun run(const QStringList& arguments, const QString& documentsUrl,
                   bool keepStore = false) {
        const QTemporaryDir freshDir;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");  // no window, so no display is needed
        env.remove("QT_QPA_PLATFORM");
        env.remove("QT_LOGGING_RULES");
        env.remove("QUENDRA_STARTUP_TRACE");
        env.insert("QUENDRA_DATA_DIR", keepStore ? dataDir.path() : freshDir.path());
        env.insert("XDG_CONFIG_HOME", configDir.path());
        env.insert("QUENDRA_API_BASE_URL", "http://127.0.0.1:9/proxy/card");
        env.insert("QUENDRA_MY_CARD_DATA_URL", documentsUrl);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENDRA_BIN_DIR "/Quendra"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << "the command did not end";
        CommandRun result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }
};

TEST_F(ExportSpendingTest, WritesTheMonthsApprovalsAndPrintsNothing) {
    testing::SampleBackendProcess backend(
        {QStringLiteral("--current-year"), QStringLiteral("2026")});
    const CommandRun result =
        run({"--export-spending", "2026-09", out()}, backend.origin() + "/my-cards");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, QByteArray());
    EXPECT_EQ(result.out, QByteArray());
    QFile file(out());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    const auto& raw = testing::rawApprovalsByMonth().at("202609");
    // Header, one line per approval, and the empty text after the last CRLF.
    ASSERT_EQ(lines.size(), qsizetype(raw.size()) + 2);
    EXPECT_EQ(lines.first(),
              QStringLiteral("승인일시,카드,가맹점,카테고리,승인금액,실적인정금액,실적제외사유"));
    EXPECT_TRUE(lines.last().isEmpty());
    qint64 sum = 0, expected = 0;
    for (const auto& approval : raw) expected += approval.approved;
    // The samples' names hold no comma or quote: the amount is the fifth field.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) sum += lines[i].split(',')[4].toLongLong();
    EXPECT_EQ(sum, expected);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2026-09-")));
}

TEST_F(ExportSpendingTest, RefusesWithAStatusAndOneLine) {
    testing::SampleBackendProcess backend(
        {QStringLiteral("--current-year"), QStringLiteral("2026")});
    const QString documents = backend.origin() + "/my-cards";
    const struct {
        QStringList arguments;
        QString documentsUrl;
        int status;
        const char* why;
    } cases[] = {
        {{"--export-spending", "2025-01", out()}, documents, 5, "a month without data"},
        {{"--export-spending", "2026-13", out()}, documents, 2, "month 13"},
        {{"--export-spending", "202609", out()}, documents, 2, "no dash"},
        {{"--export-spending", "2026-9", out()}, documents, 2, "one-digit month"},
        {{"--export-spending", "2026-09"}, documents, 2, "no file"},
        {{"--export-spending"}, documents, 2, "no month and no file"},
        {{"--export-spending", "2026-09", out(), "--no-such-option"},
         documents,
         2,
         "an unknown option"},
        {{"--export-spending", "2026-09", out()},
         "http://127.0.0.1:9/my-cards",
         4,
         "the back-end is down"},
        {{"--export-spending", "2026-09", outDir.filePath("없는 폴더/지출.csv")},
         documents,
         6,
         "a folder that does not exist"},
    };
    for (const auto& c : cases) {
        const CommandRun result = run(c.arguments, c.documentsUrl);
        EXPECT_EQ(result.status, c.status) << c.why;
        EXPECT_TRUE(isOneReasonLine(result.err)) << c.why;
        EXPECT_EQ(result.out, QByteArray()) << c.why;
        EXPECT_FALSE(QFile::exists(out())) << c.why;
    }
}

// A device, pipe, socket or folder in the file's place (also behind a link)
// is refused with status 6 and stays what it was.
TEST_F(ExportSpendingTest, NeverWritesOverWhatIsNotARegularFile) {
    testing::SampleBackendProcess backend(
        {QStringLiteral("--current-year"), QStringLiteral("2026")});
    for (const testing::SpecialFile& target : testing::makeSpecialFiles(outDir.path())) {
        SCOPED_TRACE(target.path.toStdString());
        const mode_t type = testing::fileTypeOf(target.path);
        ASSERT_NE(type, mode_t(S_IFREG));
        const CommandRun result =
            run({"--export-spending", "2026-09", target.path}, backend.origin() + "/my-cards");
        EXPECT_EQ(result.status, 6);
        EXPECT_TRUE(isOneReasonLine(result.err));
        EXPECT_TRUE(result.err.contains(target.kind)) << result.err.toStdString();
        EXPECT_EQ(testing::fileTypeOf(target.path), type);
    }
}

// A command cannot tell the user about a damaged preferences file: it refuses
// with status 3 and leaves the file as it is for the window to set aside.
TEST_F(ExportSpendingTest, ADamagedPreferencesStoreIsLeftAsItIs) {
    testing::SampleBackendProcess backend(
        {QStringLiteral("--current-year"), QStringLiteral("2026")});
    const QString app = QDir(dataDir.path()).filePath("app.sqlite3");
    const QByteArray garbage(4096, '\x5a');
    {
        QFile file(app);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    const CommandRun result = run({"--export-spending", "2026-09", out()},
                                  backend.origin() + "/my-cards", /*keepStore=*/true);
    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(isOneReasonLine(result.err));
    EXPECT_FALSE(QFile::exists(out()));
    QFile file(app);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
    EXPECT_EQ(QDir(dataDir.path()).entryList({"app*"}, QDir::Files), QStringList{"app.sqlite3"});
}

TEST_F(ExportSpendingTest, HelpAndVersionPrintOnlyTheirText) {
    const struct {
        QStringList arguments;
        int status;
        const char* stdoutHolds;  // null: stderr holds one reason line instead
    } cases[] = {
        {{"--help"}, 0, "--export-spending"},
        {{"--version"}, 0, "Quendra"},
        {{"--help", "--no-such-option"}, 2, nullptr},
        {{"--version", "--route"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandRun result = run(c.arguments, "http://127.0.0.1:9/my-cards");
        EXPECT_EQ(result.status, c.status);
        if (c.stdoutHolds) {
            EXPECT_EQ(result.err, QByteArray());
            EXPECT_TRUE(result.out.contains(c.stdoutHolds)) << result.out.toStdString();
        } else {
            EXPECT_TRUE(isOneReasonLine(result.err));
            EXPECT_EQ(result.out, QByteArray());
        }
    }
}

}  // namespace
}  // namespace quendra
