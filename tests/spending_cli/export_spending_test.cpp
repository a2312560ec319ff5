// `Quendra --export-spending YYYY-MM FILE` run for real, without a window,
// against the sample back-end.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "spending/spending_test_support.h"
#include "support/sample_backend_process.h"

namespace quendra {
namespace {

struct ExportRun {
    int status = -1;
    QStringList reasons;  // the program's own "Quendra: ..." lines on stderr
};

class ExportSpendingTest : public ::testing::Test {
protected:
    QTemporaryDir configDir;
    QTemporaryDir outDir;

    QString out(const char* name = "지출.csv") const {
        return outDir.filePath(QString::fromUtf8(name));
    }

    // Each run has its own store: no document comes from an earlier run's cache.
    ExportRun run(const QStringList& arguments, const QString& documentsUrl) {
        const QTemporaryDir dataDir;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");  // no window, so no display is needed
        env.remove("QT_QPA_PLATFORM");
        env.insert("QUENDRA_DATA_DIR", dataDir.path());
        env.insert("XDG_CONFIG_HOME", configDir.path());
        env.insert("QUENDRA_API_BASE_URL", "http://127.0.0.1:9/proxy/card");
        env.insert("QUENDRA_MY_CARD_DATA_URL", documentsUrl);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENDRA_BIN_DIR "/Quendra"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << "the export did not end";
        ExportRun result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n'))
            if (line.startsWith(QStringLiteral("Quendra: "))) result.reasons << line;
        return result;
    }
};

TEST_F(ExportSpendingTest, WritesTheMonthsApprovals) {
    testing::SampleBackendProcess backend(
        {QStringLiteral("--current-year"), QStringLiteral("2026")});
    const ExportRun result =
        run({"--export-spending", "2026-09", out()}, backend.origin() + "/my-cards");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.reasons.isEmpty()) << result.reasons.join('\n').toStdString();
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
        const ExportRun result = run(c.arguments, c.documentsUrl);
        EXPECT_EQ(result.status, c.status) << c.why;
        EXPECT_EQ(result.reasons.size(), 1)
            << c.why << ": " << result.reasons.join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(out())) << c.why;
    }
}

}  // namespace
}  // namespace quendra
