/*
 * Tests CardTermsReader on Korean benefit texts, merchant_kinds::readPlace on place names, and
 * CardTermsReader::readWon on amounts. describe flattens a reading into one comparable line, so
 * each table row states its expectation as a string. read fixes the category to 생활 and the place
 * to 편의점, so only the summary and the text vary between rows. Rows are split into those read into
 * conditions and those that must be excluded with a reason.
 */
#include <gtest/gtest.h>

#include "card_terms.h"

namespace quendra {
namespace {

// The conditions read from one benefit, as one line that a failing case prints.
std::string describe(const BenefitTerms& terms, const QString& shared, qint64 sharedAmount) {
    // An unreadable benefit prints as "excluded", which differs from the empty string of a
    // readable benefit that states no conditions.
    if (!terms.isReadable()) return "excluded";
    QStringList parts;
    // Parts appear in a fixed order, not text order. For example, "일 1회, 월 3회" is expected as "3 a
    // month; 1 a day".
    if (terms.minimumPerApproval) parts << QStringLiteral("min %1").arg(terms.minimumPerApproval);
    if (terms.capPerApproval)
        parts << QStringLiteral("per-approval cap %1").arg(*terms.capPerApproval);
    for (const StageValue& cap : terms.monthlyCaps)
        parts << QStringLiteral("cap %1 from %2").arg(cap.value).arg(cap.fromSpending);
    for (const StageValue& rate : terms.rates)
        parts << QStringLiteral("rate %1/%2 from %3")
                     .arg(rate.value)
                     .arg(terms.rule->rateDenominator)
                     .arg(rate.fromSpending);
    if (terms.countPerMonth) parts << QStringLiteral("%1 a month").arg(terms.countPerMonth);
    if (terms.countPerDay) parts << QStringLiteral("%1 a day").arg(terms.countPerDay);
    QStringList months;
    for (int month : terms.months) months << QString::number(month);
    if (!months.isEmpty()) parts << QStringLiteral("months ") + months.join(QLatin1Char(','));
    if (terms.requiredSpending) parts << QStringLiteral("needs %1").arg(terms.requiredSpending);
    if (terms.withoutRequirement) parts << QStringLiteral("no requirement");
    if (terms.statesNoCap) parts << QStringLiteral("no cap");
    if (terms.stacks) parts << QStringLiteral("stacks");
    // The shared cap comes from the BenefitReading rather than the terms, and it is printed only
    // when its text is non-empty.
    if (!shared.isEmpty()) parts << QStringLiteral("shared %1").arg(sharedAmount);
    return parts.join(QStringLiteral("; ")).toStdString();
}

BenefitReading read(const char* summary, const char* text) {
    return CardTermsReader::readBenefit(QStringLiteral("생활"), QString::fromUtf8(summary),
                                        QStringLiteral("편의점"), QString::fromUtf8(text));
}

// Worked amounts: "1만 5천원" and "1.5만원" are both 15,000. Staged lines such as "전월실적 40만원 이상 1%"
// become "rate 1/100 from 400000", one entry per stage.
TEST(CardTermsReader, ReadsEachConditionAsIssuersWriteIt) {
    const struct {
        const char* summary;
        const char* text;
        const char* expected;
    } cases[] = {
        {"편의점 10% 할인", "편의점 10% 청구할인, 월 최대 5천원", "cap 5000 from 0"},
        {"편의점 10% 할인", "편의점 10% 청구할인 (월 5,000원 한도)", "cap 5000 from 0"},
        {"편의점 10% 할인", "월 할인한도 1만원", "cap 10000 from 0"},
        {"편의점 10% 할인", "월 최대 1만 5천원 할인", "cap 15000 from 0"},
        {"편의점 10% 할인", "월 최대 1.5만원", "cap 15000 from 0"},
        {"편의점 10% 할인", "건당 최대 2천원, 월 최대 5천원",
         "per-approval cap 2000; cap 5000 from 0"},
        {"편의점 10% 할인", "1만원 이상 결제 시 10% 할인", "min 10000"},
        {"편의점 10% 할인", "건당 2만원 이상", "min 20000"},
        {"편의점 10% 할인", "일 1회, 월 3회", "3 a month; 1 a day"},
        {"통신요금 5,000원 할인", "통신요금 자동납부 시 월 5천원 할인 (월 1회)", "1 a month"},
        {"편의점 10% 할인",
         "전월실적 30만원 이상 시 월 1만원, 50만원 이상 시 월 2만원, 100만원 이상 시 월 3만원",
         "cap 10000 from 300000; cap 20000 from 500000; cap 30000 from 1000000"},
        {"구간별 최대 3% 적립", "전월실적 40만원 이상 1%, 80만원 이상 2%, 120만원 이상 3% 적립",
         "rate 1/100 from 400000; rate 2/100 from 800000; rate 3/100 from 1200000"},
        {"편의점 10% 할인", "전월실적 30만원 이상 시 10% 할인", "rate 10/100 from 300000"},
        {"편의점 10% 할인", "전월실적 30만원 이상 시 결제일 할인", "needs 300000"},
        {"편의점 10% 할인", "전월실적 조건 없음", "no requirement"},
        {"편의점 10% 할인", "실적 조건 없이 10% 할인 (적립 한도 없음)", "no requirement; no cap"},
        {"편의점 10% 할인", "통합 할인한도 월 2만원 (편의점, 카페 합산)", "shared 20000"},
        {"편의점 10% 할인", "생활 영역 합산 월 2만원 (주유, 대형마트)", "shared 20000"},
        {"1,500원당 1마일 적립", "3·6·9·12월 이용분 1,500원당 1마일 적립", "months 3,6,9,12"},
        {"편의점 5% 적립", "편의점 5% 추가 적립", "stacks"},
        {"편의점 10% 할인",
         "무이자할부, 상품권, 세금·공과금 이용금액은 이용실적 및 할인 대상에서 제외", ""},
        {"편의점 10% 할인", "", ""},
    };
    // On failure the row prints its text and the exclusion reason, so a wrong exclusion shows why
    // it happened.
    for (const auto& c : cases) {
        const BenefitReading reading = read(c.summary, c.text);
        EXPECT_EQ(describe(reading.terms, reading.sharedCapText, reading.sharedCapAmount),
                  c.expected)
            << c.text << " / " << reading.terms.exclusionReason.toStdString();
    }
}

// Every row here must come out unreadable with a non-empty reason; the trailing comments name the
// kinds of text that cause this. No guessed value may be put in place of an unreadable one.
TEST(CardTermsReader, ConditionsThatCannotBeReadLeaveTheBenefitOutNeverGuessed) {
    const struct {
        const char* summary;
        const char* text;
    } cases[] = {
        {"편의점 10% 할인", "월 최대 원 할인"},               // no amount
        {"편의점 10% 할인", "월 최대 오천원"},                // amount in words
        {"편의점 10% 할인", "연 6회"},                        // a yearly count
        {"편의점 10% 할인", "월 최대 5천원, 월 최대 1만원"},  // two caps
        {"편의점 10% 할인", "전월실적 30만원 이상 시 월 1만원, 50만원 이상 월 2만"},
        {"편의점 10% 할인", "한도는 카드사 홈페이지 참고"},
        {"편의점 10% 할인", "전월실적 30만원 이상 시 월 1만원, 월 최대 5천원"},
        {"편의점 3,000원 할인", "전월실적 30만원 이상 5%"},  // a stage rate for a fixed amount
        {"편의점 10% 할인", "13월 이용분"},
        {"편의점 10% 할인", "10만원 초과 결제 시"},
    };
    for (const auto& c : cases) {
        const BenefitReading reading = read(c.summary, c.text);
        EXPECT_FALSE(reading.terms.isReadable()) << c.text;
        EXPECT_FALSE(reading.terms.exclusionReason.isEmpty()) << c.text;
    }
}

// Names are split on '|'. Synonyms can fold into one kind, as with 버스 and 지하철 becoming 대중교통, and
// unknown names are kept as brands.
TEST(CardTermsReader, PlaceNamesAreKindsCategoriesTheWholeMarketOrBrands) {
    const auto place = [](const char* names, const char* category = "생활") {
        return merchant_kinds::readPlace(QString::fromUtf8(names), QString::fromUtf8(category));
    };
    EXPECT_EQ(place("편의점|대형마트").kinds, (QStringList{"편의점", "대형마트"}));
    EXPECT_EQ(place("버스|지하철").kinds, QStringList{"대중교통"});
    EXPECT_EQ(place("커피전문점").kinds, QStringList{"카페"});
    EXPECT_EQ(place("주유").categories, QStringList{"주유"});
    // Domestic merchants as a whole, and the 포인트 category, are read as the whole market, while
    // overseas merchants give an empty place.
    EXPECT_TRUE(place("국내가맹점").wholeMarket);
    EXPECT_TRUE(place("포인트", "포인트").wholeMarket);
    EXPECT_TRUE(place("해외가맹점").isEmpty());
    EXPECT_EQ(place("스타벅스|GS25").brands, (QStringList{"스타벅스", "GS25"}));
    // No place at all leaves the benefit out.
    const BenefitReading nowhere = CardTermsReader::readBenefit(
        QStringLiteral("생활"), QStringLiteral("편의점 10% 할인"), QString(), QString());
    // A benefit with no place at all is not readable.
    EXPECT_FALSE(nowhere.terms.isReadable());
}

// 천 and 만 scale the number before them, and commas and a space before the unit are accepted. A
// bare 원, spelled-out numbers, and a decimal 만 followed by another unit give no amount.
TEST(CardTermsReader, AmountsAsIssuersWriteThem) {
    const struct {
        const char* text;
        std::optional<qint64> expected;
    } cases[] = {
        {"5천원", 5'000},         {"5,000원", 5'000},
        {"1만원", 10'000},        {"1만 5천원", 15'000},
        {"1.5만원", 15'000},      {"30만원", 300'000},
        {"100 만원", 1'000'000},  {"원", std::nullopt},
        {"오천원", std::nullopt}, {"1.5만 5천원", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardTermsReader::readWon(QString::fromUtf8(c.text)), c.expected) << c.text;
}

}  // namespace
}  // namespace quendra
