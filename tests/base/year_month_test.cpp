/*
 * Tests YearMonth as a value: parsing from six-digit keys and from the start of longer stamps,
 * month arithmetic bounded to years 1 through 9999, and the text and date helpers. A default or
 * otherwise invalid YearMonth reports year 0 and month 0, empty texts and an invalid first day,
 * and contains no date.
 */
#include <gtest/gtest.h>

#include "year_month.h"

namespace quendra {
namespace {

// A key is valid only when it is exactly six ASCII digits with a year from 0001 to 9999 and a
// month from 01 to 12. "000012" fails on year 0, and the full-width digits fail as well. Valid
// keys come back unchanged from key().
TEST(YearMonthTest, KeysReadOnlySixDigitsOfARealMonth) {
    struct Case {
        const char16_t* key;
        int year;  // 0: invalid
        int month;
    };
    const Case cases[] = {
        {u"202609", 2026, 9}, {u"000112", 1, 12}, {u"999901", 9999, 1},    {u"202613", 0, 0},
        {u"202600", 0, 0},    {u"000012", 0, 0},  {u"20269", 0, 0},        {u"2026091", 0, 0},
        {u"2026-9", 0, 0},    {u"2026 9", 0, 0},  {u"２０２６０９", 0, 0}, {u"", 0, 0},
    };
    for (const Case& c : cases) {
        const YearMonth month = YearMonth::fromKey(QStringView(c.key));
        EXPECT_EQ(month.isValid(), c.year != 0) << QString::fromUtf16(c.key).toStdString();
        EXPECT_EQ(month.year(), c.year);
        EXPECT_EQ(month.month(), c.month);
        if (c.year) {
            EXPECT_EQ(month.key(), QString::fromUtf16(c.key));
        }
    }
    // fromStampStart reads the first six characters: "20260930235959" gives 2026-09. In
    // "2026-09-30" those characters are "2026-0", which is not a key.
    EXPECT_EQ(YearMonth::fromStampStart(u"20260930235959"), YearMonth(2026, 9));
    EXPECT_FALSE(YearMonth::fromStampStart(u"2026-09-30").isValid());
}

// Months carry across years. For example, 2026-09 minus 21 months steps back 12 months to 2025-09
// and 9 more to 2024-12. Stepping past 9999-12 or before 0001-01 gives an invalid value, and an
// invalid start stays invalid.
TEST(YearMonthTest, StepsAcrossYearsAndStopsAtTheCalendarsEnds) {
    struct Case {
        YearMonth from;
        int months;
        YearMonth to;
    };
    const Case cases[] = {
        {{2026, 1}, -1, {2025, 12}},
        {{2025, 12}, 1, {2026, 1}},
        {{2026, 9}, -21, {2024, 12}},
        {{2026, 9}, 0, {2026, 9}},
        {{9999, 12}, 1, {}},
        {{1, 1}, -1, {}},
        {{}, 1, {}},
        {{2026, 3}, 120, {2036, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.addMonths(c.months), c.to)
            << c.from.key().toStdString() << " + " << c.months;
}

TEST(YearMonthTest, TextsDaysAndOrder) {
    const YearMonth february(2024, 2);
    EXPECT_EQ(february.key(), QStringLiteral("202402"));
    EXPECT_EQ(february.heading(), QStringLiteral("2024년 2월"));
    EXPECT_EQ(february.isoText(), QStringLiteral("2024-02"));
    EXPECT_EQ(february.dottedText(), QStringLiteral("2024.02"));
    EXPECT_EQ(february.firstDay(), QDate(2024, 2, 1));
    // February 2024 ends on the 29th because 2024 is a leap year.
    EXPECT_EQ(february.lastDay(), QDate(2024, 2, 29));
    EXPECT_TRUE(february.contains(QDate(2024, 2, 29)));
    EXPECT_FALSE(february.contains(QDate(2024, 3, 1)));
    EXPECT_EQ(YearMonth::of(QDate(2026, 12, 31)), YearMonth(2026, 12));

    // Order compares the year first, so December 2025 sorts before January 2026.
    EXPECT_LT(YearMonth(2025, 12), YearMonth(2026, 1));
    EXPECT_LT(YearMonth(2026, 1), YearMonth(2026, 2));
    const YearMonth invalid;
    EXPECT_TRUE(invalid.key().isEmpty());
    EXPECT_TRUE(invalid.heading().isEmpty());
    EXPECT_FALSE(invalid.firstDay().isValid());
    EXPECT_FALSE(invalid.contains(QDate(2026, 1, 1)));
    EXPECT_FALSE(YearMonth(2026, 13).isValid());
}

}  // namespace
}  // namespace quendra
