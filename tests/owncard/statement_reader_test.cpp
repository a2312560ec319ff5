// Every sample statement format read into the same approvals, and files that
// are not statements refused with a message.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "owncard/owncard_test_support.h"
#include "statement_reader.h"

namespace quendra {
namespace {

using testing::readStatement;
using testing::statementFixture;
using testing::writeFile;

// What a row says, in one comparable text.
QString describe(const StatementRow& row) {
    // Puts the date, HH:mm time, shop, amount, approval number, instalment months, foreign and
    // cancellation markers and identity into one string. A whole row then compares at once and
    // prints readably on failure. Empty markers leave their spaces: the first row's text shows two
    // spaces after "할부0" since that row is neither foreign nor cancelled.
    return QStringLiteral("%1 %2 %3 %4 #%5 할부%6 %7%8 %9")
        .arg(row.date.toString(Qt::ISODate), row.time.toString(QStringLiteral("HH:mm")), row.shop)
        .arg(row.amount)
        .arg(row.approvalNumber)
        .arg(row.instalmentMonths)
        .arg(row.foreign ? QStringLiteral("해외") : QString(),
             row.cancellation ? QStringLiteral("취소") : QString(), row.identity);
}

// The same for a whole list, in row order.
QStringList describe(const QList<StatementRow>& rows) {
    QStringList texts;
    for (const StatementRow& row : rows) texts << describe(row);
    return texts;
}

TEST(StatementReaderTest, EveryFormatAndEncodingReadsTheSameApprovals) {
    const StatementPreview reference = readStatement(statementFixture("statement_utf8_bom.csv"));
    ASSERT_FALSE(reference.needsMapping());
    const ParsedStatement& parsed = reference.parsed;
    ASSERT_EQ(parsed.rows.size(), 12);
    // The header sits below four title rows and an empty one.
    EXPECT_EQ(reference.layout.headerRow, 5);
    EXPECT_EQ(reference.layout.period.from, QDate(2026, 9, 1));
    EXPECT_EQ(reference.layout.period.to, QDate(2026, 9, 30));
    EXPECT_EQ(reference.layout.lastFour, QStringLiteral("1234"));

    const StatementRow& first = parsed.rows[0];
    EXPECT_EQ(describe(first),
              QStringLiteral(
                  "2026-09-01 08:12 GS25 역삼점 3200 #10000001 할부0  A|2026-09-01|10000001#1"));
    // Row 4 is a cancellation, stored with a negative amount.
    const StatementRow& cancelled = parsed.rows[4];
    EXPECT_TRUE(cancelled.cancellation);
    EXPECT_EQ(cancelled.amount, -45000);
    // The instalment row keeps its full amount together with its months.
    const StatementRow& instalment = parsed.rows[5];
    EXPECT_EQ(instalment.instalmentMonths, 6);
    EXPECT_EQ(instalment.amount, 1200000);
    EXPECT_TRUE(parsed.rows[6].foreign);
    EXPECT_EQ(parsed.rows[6].shop, QStringLiteral("AMAZON.COM"));
    // "부분취소" with a positive amount is a cancellation of part of the amount.
    EXPECT_TRUE(parsed.rows[8].cancellation);
    EXPECT_EQ(parsed.rows[8].amount, -12000);
    // Two true repeats without an approval number stay two approvals.
    EXPECT_TRUE(parsed.rows[9].identity.endsWith(QStringLiteral("#1")));
    EXPECT_TRUE(parsed.rows[10].identity.endsWith(QStringLiteral("#2")));
    // chopped(2) drops the "#1" or "#2" suffix; what remains is equal, so only that counter tells
    // the two repeats apart.
    EXPECT_EQ(parsed.rows[9].identity.chopped(2), parsed.rows[10].identity.chopped(2));
    // The row whose amount is written in words is refused with its line;
    // the totals row under the table is not an approval.
    ASSERT_EQ(parsed.refused.size(), 1);
    // The refused row's line number is the same for every format below.
    EXPECT_EQ(parsed.refused[0].line, 16);
    EXPECT_TRUE(parsed.refused[0].reason.contains(QStringLiteral("일만원")))
        << parsed.refused[0].reason.toStdString();

    // Each other format and encoding of the same statement, with the format name the reader must
    // report.
    const struct {
        const char* file;
        const char* format;
    } files[] = {
        {"statement_cp949.csv", "CSV"}, {"statement.tsv", "TSV"}, {"statement.xlsx", "XLSX"},
        {"statement.ods", "ODS"},       {"statement.xls", "XLS"}, {"statement_html.xls", "HTML"},
    };
    for (const auto& f : files) {
        const StatementPreview preview = readStatement(statementFixture(f.file));
        EXPECT_EQ(preview.table.format, QLatin1String(f.format)) << f.file;
        ASSERT_FALSE(preview.needsMapping()) << f.file;
        EXPECT_EQ(preview.layout.headerRow, 5) << f.file;
        EXPECT_EQ(preview.layout.lastFour, QStringLiteral("1234")) << f.file;
        // Every field of every row must equal the reference's, not just the count.
        EXPECT_EQ(describe(preview.parsed.rows), describe(parsed.rows)) << f.file;
        ASSERT_EQ(preview.parsed.refused.size(), 1) << f.file;
        EXPECT_EQ(preview.parsed.refused[0].line, 16) << f.file;
    }
}

// Re-encodes the TSV fixture as UTF-16LE and prepends the byte-order mark by hand, since the
// encoder is made without the WriteBom flag. The file is named .txt, so its extension does not
// name the format.
TEST(StatementReaderTest, ReadsUtf16TextAsExcelSavesIt) {
    QTemporaryDir dir;
    QFile tsv(statementFixture("statement.tsv"));
    ASSERT_TRUE(tsv.open(QIODevice::ReadOnly));
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const QByteArray bytes = "\xff\xfe" + QByteArray(utf16(QString::fromUtf8(tsv.readAll())));
    const StatementPreview preview = readStatement(writeFile(dir, "내역.txt", bytes));
    EXPECT_EQ(preview.parsed.rows.size(), 12);
}

TEST(StatementReaderTest, RefusesFilesThatAreNotStatementsWithAMessage) {
    QTemporaryDir dir;
    // 64 KiB of random bytes, used alone and after the other cases' fixed prefixes.
    QByteArray junk(64 * 1024, '\0');
    // A fixed seed makes the random bytes the same on every run.
    QRandomGenerator random(26);
    for (char& byte : junk) byte = char(random.bounded(256));
    QByteArray notXls(4096, '\0');
    // Eight fixed header bytes over 4096 zeros: the start of the file is set, but nothing after it
    // is.
    notXls.replace(0, 8, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1");

    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"empty.csv", QByteArray(), "빈 파일"},
        {"junk.xlsx", junk, "이용내역 파일이 아닙니다"},
        {"broken.xlsx", QByteArray("PK\x03\x04") + junk, "이용내역 파일이 아닙니다"},
        {"statement.pdf", QByteArray("%PDF-1.7\n") + junk, "PDF"},
        {"photo.csv", QByteArray("\x89PNG\r\n\x1a\n") + junk, "그림"},
        {"document.xls", notXls, "이용내역 파일이 아닙니다"},
        {"note.csv", QByteArray("안녕하세요\n메모입니다\n"), "표를 찾을 수 없습니다"},
        {"empty-table.html", QByteArray("<html><body><p>no table</p></body></html>"),
         "표를 찾을 수 없습니다"},
    };
    // Each file must be refused, and the message must contain the text given for its case. As
    // photo.csv shows, the extension alone does not decide which message comes back.
    for (const auto& c : cases) {
        const QString path = writeFile(dir, QString::fromUtf8(c.name), c.bytes);
        try {
            readStatement(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const StatementReadError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.says)))
                << c.name << ": " << error.what();
        }
    }
}

TEST(StatementReaderTest, RefusesAHugeFileBeforeReadingIt) {
    QTemporaryDir dir;
    QFile huge(dir.filePath("huge.csv"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(200LL * 1024 * 1024));  // sparse: nothing is written
    huge.close();
    // StatementReader::read is called directly here, and its message must mention 200MB.
    try {
        StatementReader::read(huge.fileName());
        ADD_FAILURE() << "a 200 MB file was read";
    } catch (const StatementReadError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("200MB"))) << error.what();
    }
}

}  // namespace
}  // namespace quendra
