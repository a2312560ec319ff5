/*
 * Table-driven gtest cases pin down the CommonUtils text helpers: reading formatted won amounts
 * into integers, writing amounts with comma thousands groups, formatting dates and benefit texts,
 * and building and splitting yyyyMM month keys with month roll-over. The last test checks that
 * ZoneOffsetCache returns the same date-times as a QDateTime built directly in a zone. Each
 * parameterised suite prints its case through PrintTo, so failures show the input text. The tests
 * share no state, except that the locale test changes and then restores the process-wide default
 * QLocale.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>
#include <map>
#include <optional>
#include <ostream>

#include "common_utils.h"

namespace quendra {
namespace {

// One input for convertFormattedKRWToInt and the integer it must yield; an empty optional means
// the call must throw FormatError instead.
struct KrwCase {
    const char* text;
    std::optional<qint64> won;  // nullopt: a format error
};

// gtest uses this overload to label parameter values in failure output, so a failing case shows
// its quoted input text rather than the struct's raw bytes.
void PrintTo(const KrwCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ConvertFormattedKrwTest : public ::testing::TestWithParam<KrwCase> {};

// Whether the case holds a value decides between an equality check and a throw check, so one table
// covers both readable and malformed texts.
TEST_P(ConvertFormattedKrwTest, ReadsWonTexts) {
    const auto& c = GetParam();
    // The literals are UTF-8 and are decoded explicitly before they reach the parser.
    const QString text = QString::fromUtf8(c.text);
    if (c.won) {
        EXPECT_EQ(CommonUtils::convertFormattedKRWToInt(text), *c.won) << c.text;
    } else {
        EXPECT_THROW(CommonUtils::convertFormattedKRWToInt(text), FormatError) << c.text;
    }
}

// Empty text and a bare unit read as zero. The 만 multiplier works on top of comma groups: 1,000만원
// gives 1,000 × 10,000 = 10,000,000. It also works after a 천 or 백 prefix: 5천만원 gives 5 × 1,000 ×
// 10,000 = 50,000,000. Surrounding spaces are dropped, but these all throw: a space between digits
// and unit, a decimal point, the 억 unit, a lone sign, a word, and a value beyond qint64.
INSTANTIATE_TEST_SUITE_P(
    Units, ConvertFormattedKrwTest,
    ::testing::Values(KrwCase{"", 0}, KrwCase{"원", 0}, KrwCase{"만원", 0},
                      KrwCase{"1,500원", 1500}, KrwCase{"10,000", 10000}, KrwCase{"30만원", 300000},
                      KrwCase{"1,000만원", 10000000}, KrwCase{"3백만원", 3000000},
                      KrwCase{"5천만원", 50000000}, KrwCase{"0원", 0}, KrwCase{"-5,000원", -5000},
                      KrwCase{" 700 ", 700}, KrwCase{"무제한", std::nullopt},
                      KrwCase{"1억원", std::nullopt}, KrwCase{"1.5만원", std::nullopt},
                      KrwCase{"30 만원", std::nullopt}, KrwCase{"-", std::nullopt},
                      KrwCase{"99999999999999999999원", std::nullopt}));

struct CurrencyCase {
    qint64 amount;
    const char* text;
};

void PrintTo(const CurrencyCase& c, std::ostream* out) {
    *out << c.amount;
}

class FormattedCurrencyTest : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(FormattedCurrencyTest, GroupsByThreeWithComma) {
    EXPECT_EQ(CommonUtils::getFormattedCurrency(GetParam().amount),
              QString::fromUtf8(GetParam().text));
}

// The minus sign stays in front of the first group. The qint64 minimum is included because its
// magnitude has no positive qint64 counterpart, so the formatter must produce all 19 digits
// without negating the value.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FormattedCurrencyTest,
    ::testing::Values(CurrencyCase{0, "0"}, CurrencyCase{999, "999"}, CurrencyCase{1000, "1,000"},
                      CurrencyCase{5000, "5,000"}, CurrencyCase{1234567, "1,234,567"},
                      CurrencyCase{9999999999, "9,999,999,999"}, CurrencyCase{-300, "-300"},
                      CurrencyCase{-5000, "-5,000"}, CurrencyCase{-100000, "-100,000"},
                      CurrencyCase{std::numeric_limits<qint64>::min(),
                                   "-9,223,372,036,854,775,808"}));

// Commas are expected even though the German default locale would group with dots. The saved
// default is restored before the assertion, so later tests see the previous locale whatever the
// outcome.
TEST(FormattedCurrencyLocaleTest, IgnoresTheSystemLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = CommonUtils::getFormattedCurrency(1234567);
    QLocale::setDefault(saved);
    EXPECT_EQ(text, QStringLiteral("1,234,567"));
}

// Output is zero-padded month.day followed by 24-hour HH:mm. The year is not shown and seconds are
// dropped, so 23:59:59 gives 23:59.
TEST(FormattedDateTest, WritesMonthDayAndTwentyFourHourTime) {
    const struct {
        QDateTime time;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2021, 9, 5), QTime(9, 7)), "09.05 09:07"},
        {QDateTime(QDate(2021, 9, 5), QTime(23, 59, 59)), "09.05 23:59"},
        {QDateTime(QDate(2022, 12, 31), QTime(0, 0)), "12.31 00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonUtils::getFormattedDate(c.time), QString::fromUtf8(c.text));
}

// The benefit type picks the unit and the verb: 할인 gives won, 포인트 gives points, and 마일리지, an empty
// type and 캐시백 all come out as mileage. Amounts are grouped like getFormattedCurrency, as 1,500
// shows.
TEST(FormattedBenefitTest, NamesTheUnitOfTheBenefitType) {
    const struct {
        const char* type;
        qint64 amount;
        const char* text;
    } cases[] = {
        {"할인", 1500, "1,500원 할인"},         {"포인트", 300, "300포인트 적립"},
        {"마일리지", 20, "20마일리지 적립"},    {"", 5, "5마일리지 적립"},
        {"캐시백", 1000, "1,000마일리지 적립"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonUtils::getFormattedBenefit(QString::fromUtf8(c.type), c.amount),
                  QString::fromUtf8(c.text));
}

// Months outside 1..12 roll the year: 13 of 2021 gives 202201, 0 gives 202012 and -1 gives 202011.
// Month 25 of 2022 is two years and one month on, giving 202401. The month is always written with
// two digits, whether or not the input had a leading zero.
TEST(YearMonthKeyTest, BuildsKeysWithRollOver) {
    const struct {
        const char* year;
        const char* month;
        const char* key;
    } cases[] = {
        {"2021", "9", "202109"},  {"2021", "09", "202109"}, {"2021", "13", "202201"},
        {"2021", "0", "202012"},  {"2021", "-1", "202011"}, {"2022", "25", "202401"},
        {"2021", "12", "202112"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonUtils::getYearMonthKey(c.year, c.month), QString::fromUtf8(c.key))
            << c.year << "/" << c.month;
}

// The result is checked only as false here. A month with trailing text, an empty field, a word,
// year 0, a roll-over past year 9999 and a month beyond integer range each give no key rather than
// an exception.
TEST(YearMonthKeyTest, TextsThatAreNotNumbersOrMonthsOutsideTheCalendarHaveNoKey) {
    for (const auto& [year, month] :
         {std::pair{"2021", "9월"}, std::pair{"", "9"}, std::pair{"two", "9"},
          std::pair{"2021", ""}, std::pair{"0", "5"}, std::pair{"9999", "13"},
          std::pair{"2021", "99999999999999999999"}})
        EXPECT_FALSE(
            CommonUtils::getYearMonthKey(QString::fromUtf8(year), QString::fromUtf8(month)))
            << year << "/" << month;
}

// Only the exact six-digit form is split; five digits, or letters in the month part, throw
// FormatError.
TEST(YearMonthKeyTest, SplitsKeysIntoYearAndMonth) {
    EXPECT_EQ(CommonUtils::getYearMonthFromYYYYMMKey("202109"), std::make_pair(2021, 9));
    EXPECT_EQ(CommonUtils::getYearMonthFromYYYYMMKey("202212"), std::make_pair(2022, 12));
    EXPECT_EQ(CommonUtils::getYearMonthFromYYYYMMKey("202601"), std::make_pair(2026, 1));
    EXPECT_THROW(CommonUtils::getYearMonthFromYYYYMMKey("20219"), FormatError);
    EXPECT_THROW(CommonUtils::getYearMonthFromYYYYMMKey("2021ab"), FormatError);
}

// The heading takes year and month texts, while the picker takes a QDate and uses only its year
// and month; both print the month without a leading zero.
TEST(YearMonthKeyTest, WritesHeadingsAndPickerEntries) {
    EXPECT_EQ(CommonUtils::getMonthHeading("2021", "9"), QStringLiteral("2021년 9월"));
    EXPECT_EQ(CommonUtils::getMonthPickerText(QDate(2021, 9, 1)), QStringLiteral("2021년 9월"));
    EXPECT_EQ(CommonUtils::getMonthPickerText(QDate(2022, 12, 1)), QStringLiteral("2022년 12월"));
}

// The kept offsets must give what the zone gives, also on and around the days
// its clocks change (skipped and repeated hours), whatever was read before.
TEST(ZoneOffsetCacheTest, GivesWhatTheZoneGives) {
    const struct {
        const char* zone;
        QDate date;
        QTime time;
    } cases[] = {
        {"Europe/Berlin", {2021, 7, 1}, {12, 0}},    {"Europe/Berlin", {2021, 7, 20}, {8, 5}},
        {"Europe/Berlin", {2021, 3, 27}, {23, 0}},   {"Europe/Berlin", {2021, 3, 28}, {1, 59}},
        {"Europe/Berlin", {2021, 3, 28}, {2, 30}},   {"Europe/Berlin", {2021, 3, 28}, {3, 0}},
        {"Europe/Berlin", {2021, 3, 29}, {12, 0}},   {"Europe/Berlin", {2021, 10, 30}, {12, 0}},
        {"Europe/Berlin", {2021, 10, 31}, {2, 30}},  {"Europe/Berlin", {2021, 10, 31}, {3, 0}},
        {"Europe/Berlin", {2021, 11, 2}, {0, 0}},    {"Europe/Berlin", {2021, 7, 2}, {23, 59}},
        {"Europe/Berlin", {1970, 1, 1}, {0, 0}},     {"America/New_York", {2022, 3, 13}, {2, 30}},
        {"America/New_York", {2022, 6, 1}, {9, 0}},  {"America/New_York", {2022, 11, 6}, {1, 30}},
        {"Asia/Seoul", {2021, 9, 5}, {14, 30}},      {"Asia/Seoul", {1988, 5, 8}, {2, 30}},
        {"Asia/Seoul", {2026, 4, 30}, {23, 59, 59}}, {"UTC", {2021, 9, 5}, {14, 30}},
    };
    // There is one cache per zone name, kept across the cases. Later rows for a zone are therefore
    // served by a cache that has already read earlier dates. The Berlin rows walk into and across
    // the March and October clock changes in that order.
    std::map<QByteArray, ZoneOffsetCache> caches;
    for (const auto& c : cases) {
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        // try_emplace builds the ZoneOffsetCache only for the first case of a zone; later cases
        // get a reference to that same cache.
        ZoneOffsetCache& cache = caches.try_emplace(c.zone, zone).first->second;
        // The reference is a QDateTime built directly in the zone. For a skipped hour such as
        // 02:30 on a spring-forward day, the cache must match whatever Qt resolves it to.
        const QDateTime expected(c.date, c.time, zone);
        // Twice: once looked up, once from what was kept.
        for (int round = 0; round < 2; ++round) {
            const QDateTime kept = cache.dateTime(c.date, c.time);
            const std::string what = std::string(c.zone) + " " +
                                     expected.toString(Qt::ISODate).toStdString() +
                                     (round ? " kept" : " looked up");
            // The instant, the wall-clock fields and the offset are compared separately. A
            // matching instant with the wrong offset fails, and so does a time with the right
            // fields on the wrong side of a repeated hour.
            EXPECT_EQ(kept.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch()) << what;
            EXPECT_EQ(kept.date(), expected.date()) << what;
            EXPECT_EQ(kept.time(), expected.time()) << what;
            EXPECT_EQ(kept.offsetFromUtc(), expected.offsetFromUtc()) << what;
            // dateAt goes the other way, from epoch milliseconds to the local date, and must agree
            // with the reference for the same instant.
            EXPECT_EQ(cache.dateAt(expected.toMSecsSinceEpoch()), expected.date()) << what;
        }
    }
}

}  // namespace
}  // namespace quendra
