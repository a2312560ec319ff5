// `Quendra --which-card SHOP [--amount N]`, run for real against the sample
// back-end: the ranked cards one a line on stdout, or one reason line on
// stderr and a status.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/sample_backend_process.h"

namespace quendra {
namespace {

// Result of one command run. Status holds the exit code only after a normal exit and is -1
// otherwise, so a crash never matches an expected status. Lines hold stdout without blank lines,
// and err holds stderr as raw bytes.
struct CommandRun {
    int status = -1;
    QStringList lines;
    QByteArray err;
};

// The sample back-end's cards. A successful run prints one line for each of them, in any order.
const QStringList kSampleCards = {
    QStringLiteral("SC제일은행디지털 삼성카드"), QStringLiteral("카카오페이 APEACH(어피치) 카드"),
    QStringLiteral("BeV Ⅴ(베브 5)카드(포인트형)"), QStringLiteral("KB국민 가온 올포인트카드")};

class WhichCardCommandTest : public ::testing::Test {
protected:
    // One config directory for each test, shared by all runs in that test. Each run still gets its
    // own data directory.
    QTemporaryDir configDir;

    // Each run has its own store: nothing comes from an earlier run's cache.
    CommandRun run(const QStringList& arguments, const QString& origin) {
        const QTemporaryDir dataDir;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child process inherits no display, platform plugin or logging rules from the machine
        // running the tests.
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.remove("QT_LOGGING_RULES");
        env.insert("QUENDRA_DATA_DIR", dataDir.path());
        env.insert("XDG_CONFIG_HOME", configDir.path());
        // Both URLs come from the same origin, so an unreachable origin makes every request fail.
        env.insert("QUENDRA_API_BASE_URL", origin + "/proxy/card");
        env.insert("QUENDRA_MY_CARD_DATA_URL", origin + "/my-cards");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUENDRA_BIN_DIR "/Quendra"), arguments);
        // On a timeout the expectation fails, but the output is still read so the remaining checks
        // can report.
        EXPECT_TRUE(process.waitForFinished(60000)) << "the command did not end";
        CommandRun result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.lines = QString::fromUtf8(process.readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        result.err = process.readAllStandardError();
        return result;
    }
};

// "1. 카드 (+1,500원): reason" -> (rank, card, won)
struct Line {
    int rank = 0;
    QString card;
    qint64 won = 0;
    QString reason;
};

// Parses one output line. For example, "2. 카드 (+1,500원): …" gives rank 2 and 1500 won. A "0원" line
// leaves the won group empty, which converts to 0. A line that doesn't fit the form gives nullopt.
std::optional<Line> readLine(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d+)\. (.+) \((?:\+([\d,]+)원|0원)\): (.+)$)"));
    const auto match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return Line{match.captured(1).toInt(), match.captured(2),
                QString(match.captured(3)).remove(QLatin1Char(',')).toLongLong(),
                match.captured(4)};
}

TEST_F(WhichCardCommandTest, PrintsEveryCardRankedOneALine) {
    testing::SampleBackendProcess backend(
        {QStringLiteral("--current-year"), QStringLiteral("2026")});
    const CommandRun result =
        run({"--which-card", "스타벅스 역삼점", "--amount", "1만원"}, backend.origin());
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QByteArray());
    ASSERT_EQ(result.lines.size(), kSampleCards.size()) << result.lines.join('\n').toStdString();
    QStringList cards;
    // Starts at the largest value so the first line always passes the best-first check.
    qint64 previous = std::numeric_limits<qint64>::max();
    for (int i = 0; i < result.lines.size(); ++i) {
        const auto line = readLine(result.lines[i]);
        ASSERT_TRUE(line) << result.lines[i].toStdString();
        EXPECT_EQ(line->rank, i + 1);
        EXPECT_LE(line->won, previous) << "best first";
        previous = line->won;
        cards << line->card;
    }
    // Both lists are sorted before comparing, because the order of cards with equal figures isn't
    // checked.
    cards.sort();
    QStringList expected = kSampleCards;
    expected.sort();
    EXPECT_EQ(cards, expected);
}

TEST_F(WhichCardCommandTest, AKindLeftOutOfSpendingEarnsNothingOnAnyCard) {
    testing::SampleBackendProcess backend(
        {QStringLiteral("--current-year"), QStringLiteral("2026")});
    // The shop is also accepted in the --which-card=SHOP form. With no amount given, every card
    // must still report 0 won.
    const CommandRun result = run({"--which-card=컬쳐랜드 문화상품권"}, backend.origin());
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    ASSERT_EQ(result.lines.size(), kSampleCards.size());
    for (const QString& text : result.lines) {
        const auto line = readLine(text);
        ASSERT_TRUE(line) << text.toStdString();
        EXPECT_EQ(line->won, 0);
        EXPECT_EQ(line->reason, QStringLiteral("상품권 구매: 실적·혜택 제외"));
    }
}

TEST_F(WhichCardCommandTest, RefusesWithAStatusAndOneLine) {
    testing::SampleBackendProcess backend(
        {QStringLiteral("--current-year"), QStringLiteral("2026")});
    // Every argument error exits with 2. An origin where nothing answers exits with 4.
    const struct {
        QStringList arguments;
        QString origin;
        int status;
        const char* why;
    } cases[] = {
        {{"--which-card"}, backend.origin(), 2, "no shop"},
        {{"--which-card", "  "}, backend.origin(), 2, "a blank shop"},
        {{"--which-card", "스타벅스", "--amount"}, backend.origin(), 2, "no amount"},
        {{"--which-card", "스타벅스", "--amount", "많이"}, backend.origin(), 2, "not an amount"},
        {{"--which-card", "스타벅스", "--amount", "-5000"}, backend.origin(), 2, "negative"},
        {{"--which-card", "스타벅스", "--amount", "0"}, backend.origin(), 2, "zero"},
        {{"--which-card", "스타벅스"}, "http://127.0.0.1:9", 4, "the back-end is down"},
    };
    // Exactly one line on stderr, starting with the program name and ending with a newline.
    static const QRegularExpression oneLine(QStringLiteral("^Quendra: [^\\n]+\\n$"));
    for (const auto& c : cases) {
        const CommandRun result = run(c.arguments, c.origin);
        EXPECT_EQ(result.status, c.status) << c.why;
        // A refusal prints nothing on stdout.
        EXPECT_TRUE(result.lines.isEmpty()) << c.why;
        EXPECT_TRUE(oneLine.match(QString::fromUtf8(result.err)).hasMatch())
            << c.why << ": " << result.err.toStdString();
    }
}

}  // namespace
}  // namespace quendra
