/*
 * Checks the CSV export of a month's spending against the sample documents and against small
 * hand-built cards. A local RFC 4180 reader, `parseCsv`, turns the output back into fields so that
 * each test compares values rather than raw bytes. The tests cover row content and totals, field
 * quoting, spreadsheet formula text, approvals with unreadable times, and `SpendingCsv::save`
 * refusing paths it cannot write.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "merchant_category.h"
#include "mycard/my_card_test_data.h"
#include "spending/spending_test_support.h"
#include "spending_analysis.h"
#include "spending_csv.h"

namespace quendra {
namespace {

// Splits CSV text into records of fields the way RFC 4180 reads them.
std::vector<QStringList> parseCsv(const QString& text) {
    // Only a CRLF ends a record outside quotes, so a lone CR or LF stays in the field's text; e.g.
    // `"a""b",c` followed by CRLF gives one record with the fields `a"b` and `c`.
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and `++i` skips its
            // second half; a single quote ends the quoted part.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            fields << field;
            records.push_back(fields);
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last CRLF would never reach `records`, so it must fail here instead of being
    // dropped without notice.
    EXPECT_TRUE(field.isEmpty() && fields.isEmpty()) << "the last record has no CRLF";
    return records;
}

TEST(SpendingCsvTest, MonthRowsAndSumsMatchTheDocuments) {
    const SpendingAnalysis analysis(testing::sampleCards());
    const MerchantCategoryTable table;
    for (const QString& month : {QStringLiteral("202608"), QStringLiteral("202209")}) {
        const QByteArray bytes = SpendingCsv::build(analysis.analyseMonth(month, table));
        // The export opens with the three-byte UTF-8 byte-order mark; `mid(3)` removes it before
        // decoding, so the header's first field is read without it.
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        // Every line ends in CRLF and no bare LF is left.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n')));
        const auto records = parseCsv(text);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0], QStringList({"승인일시", "카드", "가맹점", "카테고리", "승인금액",
                                           "실적인정금액", "실적제외사유"}));
        // The expected approvals come from the JSON read directly, counted once per tran_id, so
        // the row count is one header line plus one line per approval.
        const auto& raw = testing::rawApprovalsByMonth().at(month);
        ASSERT_EQ(records.size(), raw.size() + 1) << month.toStdString();
        qint64 approved = 0, included = 0, expectedApproved = 0, expectedIncluded = 0;
        for (const auto& r : raw) {
            expectedApproved += r.approved;
            expectedIncluded += r.included;
        }
        QString previousTime;
        for (std::size_t i = 1; i < records.size(); ++i) {
            const QStringList& row = records[i];
            ASSERT_EQ(row.size(), 7);
            bool ok = false;
            approved += row[4].toLongLong(&ok);
            EXPECT_TRUE(ok) << row[4].toStdString();
            included += row[5].toLongLong(&ok);
            EXPECT_TRUE(ok);
            EXPECT_EQ(row[3], testing::expectedSampleCategories().at(row[2]));
            EXPECT_TRUE(QDateTime::fromString(row[0], "yyyy-MM-dd HH:mm:ss").isValid());
            // The times are zero-padded and fixed-width, so string order matches time order; the
            // empty `previousTime` sorts before the first row.
            EXPECT_GE(row[0], previousTime);  // oldest first
            previousTime = row[0];
            // The row is one of the document's approvals, with its card and reason.
            const bool found = std::any_of(raw.begin(), raw.end(), [&](const auto& r) {
                // Rows are matched by every field rather than by position, because the export
                // sorts by time and the JSON keeps its own order.
                return r.cardId == row[1] && r.merchant == row[2] &&
                       r.approved == row[4].toLongLong() && r.included == row[5].toLongLong() &&
                       r.reason == row[6] &&
                       QDateTime::fromString(r.time, "yyyyMMddHHmmss")
                               .toString("yyyy-MM-dd HH:mm:ss") == row[0];
            });
            EXPECT_TRUE(found) << row.join('|').toStdString();
        }
        // Summing both amount columns shows that no approval is repeated or lost, even when the
        // row count alone would agree.
        EXPECT_EQ(approved, expectedApproved);
        EXPECT_EQ(included, expectedIncluded);
    }
}

// Only a comma, a double quote, CR or LF makes a field quoted, with inner quotes doubled; an empty
// field stays empty, and a single quote is left alone.
TEST(SpendingCsvTest, FieldsAreQuotedAsRfc4180Says) {
    const struct {
        const char* field;
        const char* written;
    } cases[] = {
        {"스타벅스 강남R점", "스타벅스 강남R점"},
        {"", ""},
        {"A, B", "\"A, B\""},
        {"그 \"가게\"", "\"그 \"\"가게\"\"\""},
        {"첫 줄\n둘째 줄", "\"첫 줄\n둘째 줄\""},
        {"끝\r", "\"끝\r\""},
        {"'작은따옴표'", "'작은따옴표'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpendingCsv::quoteField(QString::fromUtf8(c.field)), QString::fromUtf8(c.written))
            << c.field;
    }
}

// A card name or text beginning with `=` or `@` gets a leading apostrophe, so a spreadsheet shows
// it as text; the amount column stays a plain number.
TEST(SpendingCsvTest, DocumentTextThatASpreadsheetWouldRunStaysText) {
    using namespace testdata;
    auto card = MyCardModel::convenient("c");
    card->cardName = QStringLiteral("@카드");
    // The last argument is the text that appears in the exclusion-reason column (index 6), and the
    // merchant is then replaced with a formula that holds quotes and a comma.
    MyCardJson formula = approval("T1", 1000, "20260901120000", 0, "=1+1");
    formula["merchant_name"] = "=HYPERLINK(\"http://x\",\"클릭\")";
    card->updateDetailInfo(testing::dom(detailResponse(
        MyCardJson::array({monthlyPerformance(
            "202609", MyCardJson::array(
                          {performance(stages({{0, "0원"}}), 0, MyCardJson::array({formula}))}))}),
        MyCardJson::array({monthlyBenefit("202609", "할인", 0)}))));
    card->isDetailInfoLoaded = true;
    const SpendingAnalysis analysis({card});
    const QString text = QString::fromUtf8(
        SpendingCsv::build(analysis.analyseMonth("202609", MerchantCategoryTable())).mid(3));
    const auto records = parseCsv(text);
    // The header plus the single approval.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][1], QStringLiteral("'@카드"));
    // The apostrophe comes before the RFC quoting, and `parseCsv` removes that quoting, so the
    // inner quotes and comma come back as they were.
    EXPECT_EQ(records[1][2], QStringLiteral("'=HYPERLINK(\"http://x\",\"클릭\")"));
    EXPECT_EQ(records[1][6], QStringLiteral("'=1+1"));
    EXPECT_EQ(records[1][4], QStringLiteral("1000"));
}

// Approvals whose time cannot be read stay in their document's month, come
// after the dated ones and have an empty time: never the time of the export.
TEST(SpendingCsvTest, ApprovalsWithoutATimeKeepTheirMonthAndAnEmptyCell) {
    using namespace testdata;
    auto card = MyCardModel::convenient("c");
    card->cardName = QStringLiteral("카드");
    card->updateDetailInfo(testing::dom(detailResponse(
        MyCardJson::array({monthlyPerformance(
            "202609",
            MyCardJson::array({performance(
                stages({{0, "0원"}}), 0,
                MyCardJson::array({approval("U1", 100, "00000000000000"),
                                   approval("D2", 200, "20260905120000"),
                                   approval("U2", 300, "20260231250000"), approval("U3", 400, ""),
                                   approval("D1", 500, "20260901090000")}))}))}),
        MyCardJson::array({monthlyBenefit("202609", "할인", 0)}))));
    card->isDetailInfoLoaded = true;
    const SpendingAnalysis analysis({card});
    // The undated approvals do not open a month of their own: only the document's month is listed.
    EXPECT_EQ(analysis.months(), QStringList{"202609"});
    const auto records = parseCsv(QString::fromUtf8(
        SpendingCsv::build(analysis.analyseMonth("202609", MerchantCategoryTable())).mid(3)));
    // Five approvals: two with readable times and three with an all-zero time, an impossible date
    // (February 31, hour 25) or an empty time.
    ASSERT_EQ(records.size(), 6u);
    QStringList order;
    for (std::size_t i = 1; i < records.size(); ++i) order << records[i][4] + "@" + records[i][0];
    // Dated rows come first, oldest first (500 on 09-01, then 200 on 09-05); the undated rows
    // follow in document order, each with an empty time cell.
    EXPECT_EQ(order, QStringList({"500@2026-09-01 09:00:00", "200@2026-09-05 12:00:00", "100@",
                                  "300@", "400@"}));
}

TEST(SpendingCsvTest, SaveWritesEverythingOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("지출.csv"));
    const QByteArray bytes(
        "\xEF\xBB\xBF"
        "a,b\r\n");
    // A successful save writes the bytes exactly as given, byte-order mark included.
    SpendingCsv::save(bytes, path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);

    // A folder where the file should be: refused, and nothing new is left beside it.
    const QString blocked = dir.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
    // A folder with the target's name is an error, not something to replace or write into.
    EXPECT_THROW(SpendingCsv::save(bytes, blocked), SpendingCsvError);
    // A missing folder.
    EXPECT_THROW(SpendingCsv::save(bytes, dir.filePath(QStringLiteral("없음/지출.csv"))),
                 SpendingCsvError);
    // Only the first file and the blocking folder exist, so neither failed save left a partial or
    // temporary file beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"folder.csv", "지출.csv"}));
}

}  // namespace
}  // namespace quendra
