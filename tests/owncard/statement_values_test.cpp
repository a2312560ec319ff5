// Amounts, dates and times in the forms issuers write them.
#include <gtest/gtest.h>

#include "statement_values.h"

namespace quendra {
namespace {

using namespace statement_values;

// Each row pairs an issuer's amount text with the whole won parseAmount must return, or nullopt
// where it must refuse the text. Parentheses, a trailing minus and △ all mean a negative amount. A
// fraction other than .0, a sign combined with parentheses, or letters among the digits is
// refused.
TEST(StatementValuesTest, ReadsAmountsAsIssuersWriteThem) {
    const struct {
        const char* text;
        std::optional<qint64> won;
    } cases[] = {
        {"1,234", 1234},
        {"1,234원", 1234},
        {"-1,234", -1234},
        {"(1,234)", -1234},
        {"₩1,234", 1234},
        {"￦ 12,000", 12000},
        {"1,234-", -1234},
        {"△5,000", -5000},
        {" 1 200 000 ", 1200000},
        {"35470", 35470},
        {"35470.0", 35470},
        {"KRW 3,200", 3200},
        {"0", 0},
        {"", std::nullopt},
        {"일만원", std::nullopt},
        {"12.5", std::nullopt},
        {"1,2a4", std::nullopt},
        {"-(1,234)", std::nullopt},
        {"--", std::nullopt},
    };
    // The text is streamed into the failure message so the failing row is named.
    for (const auto& c : cases) EXPECT_EQ(parseAmount(QString::fromUtf8(c.text)), c.won) << c.text;
}

TEST(StatementValuesTest, ReadsDatesAndTimesInEveryForm) {
    const StatementPeriod september{QDate(2026, 9, 1), QDate(2026, 9, 30)};
    // This period runs from December into January, so a month-and-day text takes its year from the
    // part of the period that contains that month.
    const StatementPeriod newYear{QDate(2026, 12, 15), QDate(2027, 1, 14)};
    // A default-constructed QTime is null, which is what forms without a clock part must yield.
    const QTime none;
    // Each row holds the text, the period that gives month-and-day forms their year, and whether a
    // bare number is read as a spreadsheet day number. An invalid expected date means
    // parseDateTime must return nothing.
    const struct {
        const char* text;
        StatementPeriod period;
        bool dayNumbers;
        QDate date;  // invalid: refused
        QTime time;
    } cases[] = {
        {"2026.09.01", {}, false, QDate(2026, 9, 1), none},
        {"2026-09-01", {}, false, QDate(2026, 9, 1), none},
        {"2026/09/01", {}, false, QDate(2026, 9, 1), none},
        {"20260901", {}, false, QDate(2026, 9, 1), none},
        {"26.09.01", {}, false, QDate(2026, 9, 1), none},
        {"2026.9.1.", {}, false, QDate(2026, 9, 1), none},
        {"2026년 9월 1일", {}, false, QDate(2026, 9, 1), none},
        {"2026-09-01 13:05", {}, false, QDate(2026, 9, 1), QTime(13, 5)},
        {"2026.09.01 13:05:09", {}, false, QDate(2026, 9, 1), QTime(13, 5, 9)},
        {"2026-09-01T13:05:09", {}, false, QDate(2026, 9, 1), QTime(13, 5, 9)},
        {"2026.09.01 (화)", {}, false, QDate(2026, 9, 1), none},
        {"09.01", september, false, QDate(2026, 9, 1), none},
        {"9/1", september, false, QDate(2026, 9, 1), none},
        {"9월 1일", september, false, QDate(2026, 9, 1), none},
        // A period over the new year puts each day in its own year.
        {"12.20", newYear, false, QDate(2026, 12, 20), none},
        {"01.03", newYear, false, QDate(2027, 1, 3), none},
        // Spreadsheet day numbers, with a fraction for the time.
        {"46266", {}, true, QDate(2026, 9, 1), none},
        {"46266.5", {}, true, QDate(2026, 9, 1), QTime(12, 0)},
        {"46266", {}, false, QDate(), none},
        // Month and day without a period have no year.
        {"09.01", {}, false, QDate(), none},
        {"2026.02.30", {}, false, QDate(), none},
        {"2026.09.01 25:00", {}, false, QDate(), none},
        {"13.01", september, false, QDate(), none},
        {"어제", september, false, QDate(), none},
        {"", september, false, QDate(), none},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDateTime(QString::fromUtf8(c.text), c.period, c.dayNumbers);
        // For refused rows only the absence of a result is checked.
        if (!c.date.isValid()) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        // ASSERT ends the test here, so the dereferences below never run on an empty result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->date, c.date) << c.text;
        EXPECT_EQ(parsed->time, c.time) << c.text;
    }

    EXPECT_EQ(parseTime("08:12", false), QTime(8, 12));
    EXPECT_EQ(parseTime("081205", false), QTime(8, 12, 5));
    // With day numbers on, 0.25 of a day is 6 hours, giving 06:00. Without them the same text is
    // refused.
    EXPECT_EQ(parseTime("0.25", true), QTime(6, 0));
    EXPECT_FALSE(parseTime("0.25", false));
    // Hour 24 is out of range, so the text is refused even though the minutes are valid.
    EXPECT_FALSE(parseTime("24:10", false));
}

TEST(StatementValuesTest, FindsThePeriodAndTheLastFourDigitsInTitleRows) {
    // A title row with a from date and a to date gives a period. A row holding a single date gives
    // none.
    const auto period = findPeriod(QStringLiteral("조회기간 : 2026.09.01 ~ 2026.09.30"));
    ASSERT_TRUE(period);
    EXPECT_EQ(period->from, QDate(2026, 9, 1));
    EXPECT_EQ(period->to, QDate(2026, 9, 30));
    EXPECT_TRUE(findPeriod(QStringLiteral("이용기간 20260915-20261015")));
    EXPECT_FALSE(findPeriod(QStringLiteral("카드명 퀜드라 2026.09.01")));

    // The last four digits are taken only where the number is masked with asterisks. A plain phone
    // number or a plain date yields nothing.
    EXPECT_EQ(findLastFour(QStringLiteral("카드번호 ****-****-****-1234")), QStringLiteral("1234"));
    EXPECT_EQ(findLastFour(QStringLiteral("본인 1234-56**-****-5678")), QStringLiteral("5678"));
    EXPECT_EQ(findLastFour(QStringLiteral("****1234")), QStringLiteral("1234"));
    // Unmasked numbers are not taken for a card number.
    EXPECT_FALSE(findLastFour(QStringLiteral("고객센터 1588-8100")));
    EXPECT_FALSE(findLastFour(QStringLiteral("조회기간 2026-09-01")));
}

}  // namespace
}  // namespace quendra
