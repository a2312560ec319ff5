#include <gtest/gtest.h>

#include <QTest>

#include "advisor/advisor_test_support.h"
#include "card_estimate.h"
#include "merchant_category.h"
#include "merchant_kinds.h"
#include "won_arithmetic.h"

namespace quendra {
namespace {

using testing::ApprovalFixture;
using testing::BenefitFixture;
using testing::catalogueCard;
using testing::fixtureClassOf;
using testing::userCard;

// One month of the given approvals on one card.
SpendingProfile oneMonth(const std::vector<ApprovalFixture>& approvals) {
    return SpendingProfile::fromCards({userCard({{"202609", approvals}})}, fixtureClassOf);
}

const BenefitContribution& contribution(const CardEstimate& estimate, const QString& summary) {
    for (const BenefitContribution& item : estimate.breakdown) {
        if (item.summary == summary) return item;
    }
    throw std::runtime_error("no benefit " + summary.toStdString());
}

TEST(WonArithmetic, DivisionRoundsHalvesAwayFromZero) {
    const struct {
        qint64 numerator, denominator, expected;
    } cases[] = {
        {5, 2, 3},        {-5, 2, -3}, {4, 3, 1}, {5, 3, 2},
        {-4, 3, -1},      {0, 7, 0},   {7, 7, 1}, {1'428'500, 3, 476'167},
        {5'000, 12, 417}, {14, 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(won::divideRounded(c.numerator, c.denominator), c.expected)
            << c.numerator << " / " << c.denominator;
    }
    EXPECT_THROW(won::add(std::numeric_limits<qint64>::max(), 1), won::OverflowError);
    EXPECT_THROW(won::multiply(std::numeric_limits<qint64>::max() / 2, 3), won::OverflowError);
}

TEST(CardEstimate, ADetailNameMatchesMerchantsWhoseNameContainsIt) {
    const SpendingProfile profile = oneMonth({{"1", "스타벅스 강남R점", 10'000},
                                              {"2", "이디야커피 대치점", 10'000},
                                              {"3", "GS25 역삼점", 20'000}});
    const CardModel card = catalogueCard("A", "없음", "없음",
                                         {{"커피/간식", "카페 10% 할인", "스타벅스|커피빈"},
                                          {"마트/편의점", "편의점 5% 할인", "GS25|CU"}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(card);
    const auto& cafe = contribution(estimate, QStringLiteral("카페 10% 할인"));
    // 10% of 10,000 at 스타벅스; 이디야 is a café of the same category but not named.
    EXPECT_EQ(cafe.monthlyAmount, 1'000);
    EXPECT_EQ(cafe.matchedMerchants, QStringList{QStringLiteral("스타벅스 강남R점")});
    EXPECT_EQ(cafe.matchedMonthlySpending, 10'000);
    EXPECT_EQ(contribution(estimate, QStringLiteral("편의점 5% 할인")).monthlyAmount, 1'000);
    EXPECT_EQ(estimate.monthlyBenefit, 2'000);
}

TEST(CardEstimate, AKindMatchesShopsOfThatKindOnlyAndABrandOnlyItsOwnName) {
    // Kinds and categories as the expenses tab sorts them, from the shipped table.
    const MerchantCategoryTable table;
    const char* merchants[] = {
        "GS25 역삼점",     "이마트24 삼성점", "이마트 성수점",     "서울교통공사",
        "코레일",          "KTX 서울역",      "카카오T",           "쿠팡",
        "쿠팡이츠",        "KT 통신요금",     "교보문고 광화문점", "대치학원",
        "스타벅스 강남R점"};
    std::vector<ApprovalFixture> approvals;
    int id = 0;
    for (const char* merchant : merchants)
        approvals.push_back({std::to_string(++id), merchant, 10'000});
    const SpendingProfile profile = SpendingProfile::fromCards(
        {userCard({{"202609", approvals}})},
        [&table](const QString& merchant) { return table.classOf(merchant); });
    const struct {
        const char* places;
        QStringList merchants;
    } cases[] = {
        // A convenience store is no big-box mart, and the other way round.
        {"편의점", {"GS25 역삼점", "이마트24 삼성점"}},
        {"대형마트", {"이마트 성수점"}},
        // Public transport is bus and subway: not rail, not taxi unless named.
        {"대중교통", {"서울교통공사"}},
        {"버스|지하철|택시", {"서울교통공사", "카카오T"}},
        {"철도", {"KTX 서울역", "코레일"}},
        // The whole category covers every kind in it.
        {"교통", {"KTX 서울역", "서울교통공사", "카카오T", "코레일"}},
        // Food delivery is no online shopping.
        {"온라인쇼핑", {"쿠팡"}},
        {"배달앱", {"쿠팡이츠"}},
        // A bookshop is no academy.
        {"학원", {"대치학원"}},
        // Brands at word boundaries: 쿠팡이츠 is not 쿠팡, KTX is not KT, 이마트24 is not 이마트.
        {"쿠팡", {"쿠팡"}},
        {"KT", {"KT 통신요금"}},
        {"이마트", {"이마트 성수점"}},
        {"STARBUCKS", {"스타벅스 강남R점"}},
    };
    for (const auto& c : cases) {
        const CardModel card =
            catalogueCard("A", "없음", "없음", {{"생활", "생활 10% 할인", c.places}});
        QStringList matched =
            CardEstimator(profile, {}).estimate(card).breakdown[0].matchedMerchants;
        matched.sort();
        QStringList expected = c.merchants;
        expected.sort();
        EXPECT_EQ(matched, expected) << c.places;
    }
}

TEST(MerchantKinds, BrandsMatchAtWordBoundariesThroughTheirOtherSpellings) {
    const struct {
        const char* merchant;
        const char* brand;
        bool shows;
    } cases[] = {
        {"GS25 역삼점", "지에스25", true},     {"지에스25 역삼점", "GS25", true},
        {"gs25 삼성점", "GS25", true},         {"GS25역삼점", "GS25", true},
        {"STARBUCKS 강남", "스타벅스", true},  {"LGU+ 요금", "LG U+", true},
        {"케이티 요금", "KT", true},           {"KT 통신요금", "KT", true},
        {"KTX 서울역", "KT", false},           {"SKT 대리점", "KT", false},
        {"쿠팡이츠", "쿠팡", false},           {"이마트24 삼성점", "이마트", false},
        {"이마트트레이더스", "이마트", false}, {"", "쿠팡", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(merchant_kinds::nameShowsBrand(QString::fromUtf8(c.merchant),
                                                 QString::fromUtf8(c.brand)),
                  c.shows)
            << c.merchant << " / " << c.brand;
    }
    // Every kind word stands for kinds the merchant table knows.
    for (const char* word : {"버스", "지하철", "기차", "커피전문점", "마트", "통신요금", "구독",
                             "온라인강의", "주유소", "충전소", "호텔", "항공권"}) {
        const QStringList kinds = merchant_kinds::kindsNamedBy(QString::fromUtf8(word));
        ASSERT_FALSE(kinds.isEmpty()) << word;
        for (const QString& kind : kinds)
            EXPECT_TRUE(MerchantCategoryTable::kinds().contains(kind)) << word;
    }
}

TEST(CardEstimate, TheCategoryItselfOrTheWholeMarketMatchesEveryApprovalOfIt) {
    const SpendingProfile profile = oneMonth({{"1", "GS칼텍스 삼성로주유소", 50'000},
                                              {"2", "SK에너지 역삼주유소", 30'000},
                                              {"3", "다이소 역삼점", 20'000},
                                              {"4", "스타벅스 강남R점", 4'000}});
    const struct {
        const char* name;
        BenefitFixture benefit;
        qint64 expected;
    } cases[] = {
        // Both filling stations are 주유: 5% of 80,000.
        {"category", {"주유", "주유 5% 할인", "주유"}, 4'000},
        // Every approval of the month: 1% of 104,000.
        {"domestic market", {"포인트", "전가맹점 1% 할인", "국내가맹점|해외가맹점"}, 1'040},
        // The points category stands for the whole market.
        {"points category", {"포인트", "전가맹점 1% 할인", "포인트"}, 1'040},
        // Overseas spending cannot be told apart: nothing matches.
        {"overseas only", {"포인트", "전가맹점 1% 할인", "해외가맹점"}, 0},
        // Two kinds: the café; there is no convenience store.
        {"two kinds", {"마트/편의점", "편의점·카페 10% 할인", "편의점|카페"}, 400},
    };
    for (const auto& c : cases) {
        const CardModel card = catalogueCard(c.name, "없음", "없음", {c.benefit});
        EXPECT_EQ(CardEstimator(profile, {}).estimate(card).monthlyBenefit, c.expected) << c.name;
    }
}

TEST(CardEstimate, EachApprovalEarnsOnlyTheLargestBenefitOfTheCard) {
    // 10,000 at 스타벅스: 3,000 off beats 10% (1,000); 50,000: 10% (5,000)
    // beats 3,000 off. The whole-market 1% is paid only where nothing else is.
    const SpendingProfile profile = oneMonth({{"1", "스타벅스 강남R점", 10'000},
                                              {"2", "스타벅스 강남R점", 50'000},
                                              {"3", "다이소 역삼점", 20'000}});
    const CardModel card = catalogueCard("A", "없음", "없음",
                                         {{"포인트", "전가맹점 1% 할인", "국내가맹점"},
                                          {"커피/간식", "카페 10% 할인", "스타벅스"},
                                          {"커피/간식", "커피 3,000원 할인", "스타벅스"}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(card);
    const auto& market = contribution(estimate, QStringLiteral("전가맹점 1% 할인"));
    const auto& percent = contribution(estimate, QStringLiteral("카페 10% 할인"));
    const auto& fixed = contribution(estimate, QStringLiteral("커피 3,000원 할인"));
    EXPECT_EQ(market.monthlyAmount, 200);
    EXPECT_EQ(market.matchedApprovalCount, 1);
    EXPECT_EQ(market.approvalsTakenByOtherBenefits, 2);
    EXPECT_EQ(percent.monthlyAmount, 5'000);
    EXPECT_EQ(percent.matchedApprovalCount, 1);
    EXPECT_EQ(fixed.monthlyAmount, 3'000);
    EXPECT_EQ(fixed.matchedApprovalCount, 1);
    EXPECT_EQ(estimate.monthlyBenefit, 8'200);
}

TEST(CardEstimate, EqualBenefitsPayOnceToTheFirstListed) {
    const SpendingProfile profile = oneMonth({{"1", "쿠팡", 10'000}});
    const CardModel card = catalogueCard(
        "A", "없음", "없음",
        {{"쇼핑", "온라인쇼핑 5% 할인", "쿠팡"}, {"쇼핑", "온라인쇼핑 5% 적립", "쿠팡"}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(card);
    EXPECT_EQ(estimate.breakdown[0].monthlyAmount, 500);
    EXPECT_EQ(estimate.breakdown[1].monthlyAmount, 0);
    EXPECT_EQ(estimate.monthlyBenefit, 500);
}

TEST(CardEstimate, ARefundTakesBackWhatThePurchaseEarned) {
    // 40,000 bought, 40,000 refunded: nothing is left, under a rate or a fixed discount.
    const SpendingProfile profile =
        oneMonth({{"1", "이마트 성수점", 40'000}, {"2", "이마트 성수점 취소", -40'000}});
    for (const char* summary : {"대형마트 5% 할인", "대형마트 3,000원 할인"}) {
        const CardModel card =
            catalogueCard("A", "없음", "없음", {{"마트/편의점", summary, "이마트"}});
        const CardEstimate estimate = CardEstimator(profile, {}).estimate(card);
        EXPECT_EQ(estimate.monthlyBenefit, 0) << summary;
        EXPECT_EQ(estimate.breakdown[0].matchedApprovalCount, 2) << summary;
    }
}

TEST(CardEstimate, AFixedDiscountNeverExceedsTheApproval) {
    const SpendingProfile profile = oneMonth({{"1", "스타벅스 강남R점", 2'500}});
    const CardModel card =
        catalogueCard("A", "없음", "없음", {{"커피/간식", "커피 3,000원 할인", "스타벅스"}});
    EXPECT_EQ(CardEstimator(profile, {}).estimate(card).monthlyBenefit, 2'500);
}

TEST(CardEstimate, AnUnreadSummaryIsListedAsLeftOutAndAddsNothing) {
    const SpendingProfile profile = oneMonth({{"1", "스타벅스 강남R점", 10'000}});
    const CardModel card =
        catalogueCard("A", "없음", "없음",
                      {{"커피/간식", "카페 10% 할인", "스타벅스"},
                       {"커피/간식", "스타벅스 1만원 이상 결제 시 50% 할인", "스타벅스"}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(card);
    ASSERT_EQ(estimate.breakdown.size(), 2u);
    EXPECT_FALSE(estimate.breakdown[0].isExcluded());
    EXPECT_TRUE(estimate.breakdown[1].isExcluded());
    EXPECT_FALSE(estimate.breakdown[1].exclusionReason.isEmpty());
    EXPECT_EQ(estimate.breakdown[1].monthlyAmount, 0);
    // The 10% is not pushed aside by the benefit that was not read.
    EXPECT_EQ(estimate.monthlyBenefit, 1'000);
}

TEST(CardEstimate, RequiredSpendingAboveTheAverageEarnsNothingButTheFeeStillCounts) {
    // Average monthly spending 300,000 against required 30만원 ± 1 won.
    const SpendingProfile profile = oneMonth({{"1", "다이소 역삼점", 300'000}});
    const struct {
        const char* required;
        CardEstimate::Status status;
        qint64 benefit;
        const char* text;
    } cases[] = {
        {"299,999원", CardEstimate::Status::Estimated, 3'000, ""},
        {"30만원", CardEstimate::Status::Estimated, 3'000, ""},
        {"300,001원", CardEstimate::Status::RequiredSpendingNotMet, 0,
         "전월실적 미달 (필요 300,001원)"},
        {"없음", CardEstimate::Status::Estimated, 3'000, ""},
    };
    for (const auto& c : cases) {
        const CardModel card = catalogueCard("A", c.required, "12,000원",
                                             {{"포인트", "전가맹점 1% 할인", "국내가맹점"}});
        const CardEstimate estimate = CardEstimator(profile, {}).estimate(card);
        EXPECT_EQ(estimate.status, c.status) << c.required;
        EXPECT_EQ(estimate.statusText, QString::fromUtf8(c.text)) << c.required;
        EXPECT_EQ(estimate.monthlyBenefit, c.benefit) << c.required;
        EXPECT_EQ(estimate.figure, c.benefit - 1'000) << c.required;
    }
}

TEST(CardEstimate, TheRateIsRoundedOnceFromTheFigure) {
    // 6,000 - 10,920 ÷ 12 = 5,090 of 200,000 a month: 2.545 %, shown 2.5 %
    // (rounding 254.5 hundredths first would give 2.6 %).
    const SpendingProfile profile = oneMonth({{"1", "다이소 역삼점", 200'000}});
    const CardModel card =
        catalogueCard("A", "없음", "10,920원", {{"포인트", "전가맹점 3% 할인", "국내가맹점"}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(card);
    EXPECT_EQ(estimate.figure, 5'090);
    EXPECT_EQ(estimate.rateBasisPoints, 255);
    EXPECT_EQ(estimate.rateText(), QStringLiteral("2.5%"));
    // A figure below zero keeps its sign.
    const CardModel costly =
        catalogueCard("B", "없음", "120,000원", {{"포인트", "전가맹점 1% 할인", "국내가맹점"}});
    EXPECT_EQ(CardEstimator(profile, {}).estimate(costly).rateText(), QStringLiteral("-4.0%"));
}

TEST(CardEstimate, AnUnreadableFeeOrRequirementGivesNoFigureAndRanksLast) {
    const SpendingProfile profile = oneMonth({{"1", "다이소 역삼점", 100'000}});
    const BenefitFixture market{"포인트", "전가맹점 1% 할인", "국내가맹점"};
    const QList<CardModel> cards = {
        catalogueCard("가", "30만원", "연회비 문의", {market}),
        catalogueCard("나", "", "없음", {market}),
        catalogueCard("다", "없음", "100,000원", {market}),
    };
    const std::vector<CardEstimate> ranked = CardEstimator(profile, {}).rank(cards);
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].card.qdCardName, QStringLiteral("다"));
    EXPECT_EQ(ranked[0].figure, 1'000 - 8'333);
    for (int i : {1, 2}) {
        EXPECT_EQ(ranked[size_t(i)].status, CardEstimate::Status::Unreadable);
        EXPECT_FALSE(ranked[size_t(i)].statusText.isEmpty());
    }
    EXPECT_EQ(ranked[1].card.qdCardName, QStringLiteral("가"));
}

TEST(CardEstimate, RankingIsByFigureThenByName) {
    const SpendingProfile profile = oneMonth({{"1", "다이소 역삼점", 100'000}});
    const BenefitFixture one{"포인트", "전가맹점 1% 할인", "국내가맹점"};
    const BenefitFixture two{"포인트", "전가맹점 2% 할인", "국내가맹점"};
    const QList<CardModel> cards = {
        catalogueCard("라", "없음", "없음", {one}),
        catalogueCard("나", "없음", "12,000원", {two}),  // 2,000 - 1,000
        catalogueCard("가", "없음", "없음", {one}),
        catalogueCard("마", "없음", "없음", {two}),
    };
    QStringList order;
    for (const CardEstimate& estimate : CardEstimator(profile, {}).rank(cards))
        order << estimate.card.qdCardName;
    EXPECT_EQ(order, (QStringList{QStringLiteral("마"), QStringLiteral("가"), QStringLiteral("나"),
                                  QStringLiteral("라")}));
}

TEST(CardEstimate, ConversionsPriceLitresPointsAndMiles) {
    const SpendingProfile profile =
        oneMonth({{"1", "GS칼텍스 삼성로주유소", 85'000}, {"2", "대한항공", 123'456}});
    const CardModel card = catalogueCard("A", "없음", "없음",
                                         {{"주유", "주유 리터당 60원 할인", "GS칼텍스"},
                                          {"주유", "주유 리터당 80포인트", "SK에너지"},
                                          {"여행/항공", "1,000원당 1마일 적립", "대한항공"}});
    const struct {
        AdvisorConversions conversions;
        qint64 fuel, miles;
    } cases[] = {
        // 85,000 ÷ 1,700 = 50 litres × 60; 123 whole thousands × 15.
        {{}, 3'000, 1'845},
        // 85,000 × 60 ÷ 2,000 = 2,550; 123 × 20.
        {{2'000, 1, 20}, 2'550, 2'460},
    };
    for (const auto& c : cases) {
        const CardEstimate estimate = CardEstimator(profile, c.conversions).estimate(card);
        EXPECT_EQ(estimate.breakdown[0].monthlyAmount, c.fuel);
        EXPECT_EQ(estimate.breakdown[2].monthlyAmount, c.miles);
    }
    // Points per litre are worth the point value: 50 litres × 80 points × 2 won.
    const CardModel points =
        catalogueCard("B", "없음", "없음", {{"주유", "주유 리터당 80포인트", "GS칼텍스"}});
    EXPECT_EQ(CardEstimator(profile, {1'700, 2, 15}).estimate(points).monthlyBenefit, 8'000);
}

// Two cards of the sample catalogue priced by hand against a small fixture.
//
// The user's approvals (two cards; 202606 is older than the three newest
// months with data and only decides the stage of 202607; t2 is listed under
// two performances and counts once):
//
//   card X 202609  GS칼텍스 삼성로주유소 68,000 · 스타벅스 강남R점 12,000 · KT 통신요금 55,000
//          202608  이마트 성수점 100,000 · 스타벅스 강남R점 2,500 · 이마트 성수점 취소 -30,000
//          202607  쿠팡 45,000 · 대한항공 1,000,000
//          202606  쿠팡 999,999
//   card Y 202609  GS칼텍스 삼성로주유소 51,000 · 다이소 역삼점 30,000
//          202608  배달의민족 40,000
//          202607  KT 통신요금 55,000
//
// Counted spending per month: 202609 216,000 · 202608 112,500 · 202607
// 1,100,000 · 202606 999,999. A month's stage is the month before's:
// 202609 -> 112,500, 202608 -> 1,100,000, 202607 -> 999,999.
//
// Profile over 3 months (÷ 3, halves away from zero):
//   total 1,428,500 -> 476,167 a month
//   여행/항공 1,000,000 -> 333,333   주유 119,000 -> 39,667   통신 110,000 -> 36,667
//   마트/편의점 70,000 -> 23,333     쇼핑 45,000 -> 15,000    외식 40,000 -> 13,333
//   기타 30,000 -> 10,000            커피/간식 14,500 -> 4,833
//
// KB_00156_00 KB국민 플래티넘 할인형 카드 (40만원 required; fee 5,000원 -> 417 a month)
//   202609 earns nothing: 112,500 is under 400,000.
//   주유 리터당 60원 (월 최대 6천원)  no fuel in 202608 or 202607                  = 0
//   배달앱 5% (월 최대 5천원, shared) 202608 배달의민족 40,000 × 5% = 2,000 ÷ 3     = 667
//   항공 마일리지 2배 (no cap)        202607 대한항공 1,000 thousands × 2 mi × 15
//                                     = 30,000 ÷ 3                                 = 10,000
//   통신요금 5,000원 (월 1회, shared) 202607 KT 5,000 ÷ 3                          = 1,667
//   마트 3% (월 최대 5천원)           202608 이마트 (100,000 - 30,000) × 3% = 2,100 ÷ 3
//                                                                                  = 700
//   benefit 13,034; figure 13,034 - 417 = 12,617; rate 12,617 ÷ 476,167 = 2.65%
//
// WR_00121_00 우리 원더 포인트형 체크카드 (40만원 required; fee 없음)
//   202609: only "전가맹점 0.7%" (전월실적 조건 없음) earns, on all 216,000: 1,512.
//   202608 and 202607: each approval goes to its largest benefit:
//   커피 3,000원 (1만원 이상)   스타벅스 2,500 is under the minimum                = 0
//   온라인쇼핑 7% (stage caps)  202607 쿠팡 45,000 × 7% = 3,150 ÷ 3                = 1,050
//   1,000원당 1마일 (×15 won)   202608 이마트 100 mi, 스타벅스 2 mi, 취소 -30 mi;
//                               202607 대한항공 1,000 mi: 1,072 mi × 15 = 16,080 ÷ 3 = 5,360
//   전가맹점 0.7%               202609 1,512 ÷ 3                                   = 504
//   통신요금 10% (월 최대 7천원) 202607 KT 55,000 × 10% = 5,500 ÷ 3                = 1,833
//   외식 2% (월 최대 5천원)     202608 배달의민족 40,000 × 2% = 800 ÷ 3            = 267
//   benefit = figure 9,014; rate 9,014 ÷ 476,167 = 1.89%
class HandComputedEstimate : public ::testing::Test {
protected:
    std::vector<MyCardPtr> cards = {
        userCard({{"202609",
                   {{"t1", "GS칼텍스 삼성로주유소", 68'000},
                    {"t2", "스타벅스 강남R점", 12'000},
                    {"t3", "KT 통신요금", 55'000}}},
                  {"202608",
                   {{"t4", "이마트 성수점", 100'000},
                    {"t5", "스타벅스 강남R점", 2'500},
                    {"t6", "이마트 성수점 취소", -30'000}}},
                  {"202607", {{"t7", "쿠팡", 45'000}, {"t8", "대한항공", 1'000'000}}},
                  {"202606", {{"t9", "쿠팡", 999'999}}}},
                 {"t2"}),
        userCard(
            {{"202609", {{"u1", "GS칼텍스 삼성로주유소", 51'000}, {"u2", "다이소 역삼점", 30'000}}},
             {"202608", {{"u3", "배달의민족", 40'000}}},
             {"202607", {{"u4", "KT 통신요금", 55'000}}}}),
    };
};

TEST_F(HandComputedEstimate, Profile) {
    const SpendingProfile profile = SpendingProfile::fromCards(cards, fixtureClassOf);
    EXPECT_EQ(profile.months, (QStringList{QStringLiteral("202609"), QStringLiteral("202608"),
                                           QStringLiteral("202607")}));
    EXPECT_EQ(profile.totalAmount, 1'428'500);
    EXPECT_EQ(profile.monthlyAverageTotal, 476'167);
    std::vector<std::pair<QString, qint64>> categories;
    for (const ProfileCategorySpending& category : profile.categories)
        categories.emplace_back(category.category, category.monthlyAverage);
    const std::vector<std::pair<QString, qint64>> expected = {
        {QStringLiteral("여행/항공"), 333'333}, {QStringLiteral("주유"), 39'667},
        {QStringLiteral("통신"), 36'667},       {QStringLiteral("마트/편의점"), 23'333},
        {QStringLiteral("쇼핑"), 15'000},       {QStringLiteral("외식"), 13'333},
        {QStringLiteral("기타"), 10'000},       {QStringLiteral("커피/간식"), 4'833},
    };
    EXPECT_EQ(categories, expected);
    ASSERT_FALSE(profile.merchants.empty());
    EXPECT_EQ(profile.merchants.front().merchant, QStringLiteral("대한항공"));
    const auto starbucks = std::find_if(
        profile.merchants.begin(), profile.merchants.end(),
        [](const auto& m) { return m.merchant == QStringLiteral("스타벅스 강남R점"); });
    ASSERT_NE(starbucks, profile.merchants.end());
    EXPECT_EQ(starbucks->approvals, (std::vector<qint64>{12'000, 2'500}));
    EXPECT_EQ(starbucks->monthlyAverage, 4'833);
}

TEST_F(HandComputedEstimate, TwoSampleCards) {
    const CardEstimator estimator(SpendingProfile::fromCards(cards, fixtureClassOf), {});
    const CardModel platinum = testing::sampleCard("KB_00156_00");
    const CardModel wonder = testing::sampleCard("WR_00121_00");

    const CardEstimate first = estimator.estimate(platinum);
    std::vector<qint64> amounts;
    for (const auto& item : first.breakdown) amounts.push_back(item.monthlyAmount);
    EXPECT_EQ(amounts, (std::vector<qint64>{0, 667, 10'000, 1'667, 700}));
    EXPECT_EQ(first.status, CardEstimate::Status::Estimated);
    EXPECT_EQ(first.monthsRequirementMet, 2);
    EXPECT_EQ(first.monthlyBenefit, 13'034);
    EXPECT_EQ(first.monthlyFee, 417);
    EXPECT_EQ(first.figure, 12'617);
    EXPECT_EQ(first.rateBasisPoints, 265);
    EXPECT_EQ(first.rateText(), QStringLiteral("2.6%"));
    EXPECT_TRUE(first.statesCaps);
    EXPECT_FALSE(first.breakdown[2].statesCap) << "the miles state no cap";

    const CardEstimate second = estimator.estimate(wonder);
    amounts.clear();
    for (const auto& item : second.breakdown) amounts.push_back(item.monthlyAmount);
    EXPECT_EQ(amounts, (std::vector<qint64>{0, 1'050, 5'360, 504, 1'833, 267}));
    EXPECT_EQ(second.monthlyFee, 0);
    EXPECT_EQ(second.figure, 9'014);
    EXPECT_EQ(second.rateBasisPoints, 189);
    EXPECT_EQ(second.breakdown[3].matchedApprovalCount, 5);
    EXPECT_EQ(second.breakdown[3].approvalsTakenByOtherBenefits, 7);

    QStringList largest;
    for (const auto* item : second.largestContributions(3)) largest << item->category;
    EXPECT_EQ(largest, (QStringList{QStringLiteral("여행/항공"), QStringLiteral("통신"),
                                    QStringLiteral("쇼핑")}));
    EXPECT_EQ(second.largestContributionsText(),
              QStringLiteral("여행/항공 5,360원 · 통신 1,833원 · 쇼핑 1,050원"));
    EXPECT_EQ(second.rateText(), QStringLiteral("1.9%"));

    const auto ranked = estimator.rank({wonder, platinum});
    EXPECT_EQ(ranked[0].card.qdCardId, QStringLiteral("KB_00156_00"));
    EXPECT_EQ(ranked[1].card.qdCardId, QStringLiteral("WR_00121_00"));
}

TEST(SpendingProfile, FewerMonthsWithDataAverageOverThoseOnly) {
    const auto card = userCard(
        {{"202609", {{"1", "쿠팡", 10'000}}}, {"202608", {}}, {"202607", {{"2", "쿠팡", 20'001}}}});
    const SpendingProfile profile = SpendingProfile::fromCards({card}, fixtureClassOf);
    // 202608 has no approval: two months, 30,001 ÷ 2 = 15,000.5 -> 15,001.
    EXPECT_EQ(profile.monthCount(), 2);
    EXPECT_EQ(profile.monthlyAverageTotal, 15'001);
    const SpendingProfile none = SpendingProfile::fromCards({}, fixtureClassOf);
    EXPECT_TRUE(none.isEmpty());
    const CardModel card2 =
        catalogueCard("A", "없음", "12,000원", {{"포인트", "전가맹점 1% 할인", "국내가맹점"}});
    const CardEstimate estimate = CardEstimator(none, {}).estimate(card2);
    EXPECT_EQ(estimate.figure, -1'000);
    EXPECT_FALSE(estimate.rateBasisPoints.has_value());
    EXPECT_EQ(estimate.rateText(), QString());
}

TEST(SpendingProfile, TheUsersOwnCategoryChoiceDecidesWhatACategoryWideBenefitPays) {
    MerchantCategoryTable table;
    const auto categoryOf = [&table](const QString& merchant) { return table.classOf(merchant); };
    const auto card = userCard({{"202609", {{"1", "한빛상회", 40'000}}}});
    const CardModel fuel = catalogueCard("A", "없음", "없음", {{"주유", "주유 5% 적립", "주유"}});

    const SpendingProfile before = SpendingProfile::fromCards({card}, categoryOf);
    EXPECT_EQ(before.categories.front().category, MerchantCategoryTable::kOther);
    EXPECT_EQ(CardEstimator(before, {}).estimate(fuel).monthlyBenefit, 0);

    QFuture<void> saved = table.setCategory(QStringLiteral("한빛상회"), QStringLiteral("주유"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.isFinished(); }));
    const SpendingProfile after = SpendingProfile::fromCards({card}, categoryOf);
    EXPECT_EQ(after.categories.front().category, QStringLiteral("주유"));
    EXPECT_EQ(CardEstimator(after, {}).estimate(fuel).monthlyBenefit, 2'000);
}

// An amount no card could hold is refused when its document is read, so no
// sum over a profile can leave the range.
TEST(SpendingProfile, ImplausibleAmountsAreRefusedBeforeAnySum) {
    const qint64 huge = std::numeric_limits<qint64>::max() / 2 + 1;
    EXPECT_THROW(
        {
            const auto card = userCard({{"202609", {{"1", "쿠팡", huge}}}});
            SpendingProfile::fromCards({card}, fixtureClassOf);
        },
        JsonReadError);
}

TEST(CardEstimate, ExcludedApprovalsEarnNothingAndDoNotCountTowardsTheRequirement) {
    // 100,000 counted at 쿠팡; 500,000 on interest-free instalments at 쿠팡 and a
    // 200,000 tax payment are left out by the issuer.
    const SpendingProfile profile = oneMonth({{"1", "쿠팡", 100'000},
                                              {"2", "쿠팡", 500'000, "무이자 할부"},
                                              {"3", "국세 납부", 200'000, "세금 납부"}});
    EXPECT_EQ(profile.monthlyAverageTotal, 100'000);
    EXPECT_EQ(profile.excludedMonthlyAverage, 700'000);
    ASSERT_EQ(profile.categories.size(), 1u);
    EXPECT_EQ(profile.categories[0].monthlyAverage, 100'000);

    const CardModel shopping = catalogueCard("A", "없음", "없음",
                                             {{"쇼핑", "온라인쇼핑 5% 할인", "온라인쇼핑"},
                                              {"포인트", "전가맹점 1% 할인", "국내가맹점"}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(shopping);
    EXPECT_EQ(estimate.breakdown[0].monthlyAmount, 5'000);
    EXPECT_EQ(estimate.breakdown[0].matchedApprovalCount, 1);
    EXPECT_EQ(estimate.breakdown[1].monthlyAmount, 0);

    // 800,000 was spent, but only 100,000 counts against 30만원.
    const CardModel demanding =
        catalogueCard("B", "30만원", "없음", {{"쇼핑", "온라인쇼핑 5% 할인", "온라인쇼핑"}});
    const CardEstimate unmet = CardEstimator(profile, {}).estimate(demanding);
    EXPECT_EQ(unmet.status, CardEstimate::Status::RequiredSpendingNotMet);
    EXPECT_EQ(unmet.monthlyBenefit, 0);
}

TEST(CardEstimate, CapsPerApprovalPerBenefitAndSharedBySeveralBenefits) {
    const SpendingProfile profile = oneMonth({{"1", "GS25 역삼점", 30'000, "", "01"},
                                              {"2", "GS25 역삼점", 30'000, "", "02"},
                                              {"3", "GS25 역삼점", 30'000, "", "03"},
                                              {"4", "스타벅스 강남R점", 20'000, "", "04"},
                                              {"5", "스타벅스 강남R점", 20'000, "", "05"},
                                              {"6", "배달의민족", 100'000, "", "06"}});
    const std::string shared = ", 통합 할인한도 월 8천원 (편의점, 카페, 배달앱 합산)";
    const CardModel capped = catalogueCard(
        "A", "없음", "없음",
        {{"마트/편의점", "편의점 10% 할인", "편의점", "건당 최대 2천원, 월 최대 5천원" + shared},
         {"커피/간식", "카페 20% 할인", "카페", "월 최대 6천원" + shared},
         {"외식", "배달앱 5% 할인", "배달앱", "배달앱 5% 할인" + shared}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(capped);
    // Before caps: 3 × min(3,000, 2,000) = 6,000; 2 × 4,000 = 8,000; 5,000.
    // Own caps: 5,000 and 6,000. The shared 8,000 goes in the card's order:
    // 5,000, then 3,000 of the café's 6,000, nothing left for delivery.
    std::vector<qint64> before, after;
    for (const auto& item : estimate.breakdown) {
        before.push_back(item.monthlyBeforeCaps);
        after.push_back(item.monthlyAmount);
        EXPECT_EQ(item.remainingCapWon, 0) << item.summary.toStdString();
    }
    EXPECT_EQ(before, (std::vector<qint64>{6'000, 8'000, 5'000}));
    EXPECT_EQ(after, (std::vector<qint64>{5'000, 3'000, 0}));
    EXPECT_EQ(estimate.monthlyBenefit, 8'000);
    EXPECT_TRUE(estimate.statesCaps);
    ASSERT_EQ(estimate.months.size(), 1u);
    EXPECT_EQ(estimate.months[0].sharedCapRemaining, std::vector<qint64>{0});

    // The same benefits without any stated cap pay in full, and say so.
    const CardModel uncapped = catalogueCard("B", "없음", "없음",
                                             {{"마트/편의점", "편의점 10% 할인", "편의점"},
                                              {"커피/간식", "카페 20% 할인", "카페"},
                                              {"외식", "배달앱 5% 할인", "배달앱"}});
    const CardEstimate open = CardEstimator(profile, {}).estimate(uncapped);
    EXPECT_EQ(open.monthlyBenefit, 9'000 + 8'000 + 5'000);
    EXPECT_FALSE(open.statesCaps);
}

TEST(CardEstimate, StagesFollowThePreviousMonthsCountedSpending) {
    // 202607 has no month before it in the data: its own spending decides.
    const auto card = userCard({{"202607", {{"1", "다이소 역삼점", 900'000}}},
                                {"202608", {{"2", "다이소 역삼점", 500'000}}},
                                {"202609", {{"3", "다이소 역삼점", 100'000}}}});
    const SpendingProfile profile = SpendingProfile::fromCards({card}, fixtureClassOf);
    EXPECT_EQ(profile.qualifyingSpending, (std::vector<qint64>{500'000, 900'000, 900'000}));
    const CardModel tiered = catalogueCard("A", "없음", "없음",
                                           {{"포인트", "구간별 최대 2% 적립", "국내가맹점",
                                             "전월실적 40만원 이상 1%, 80만원 이상 2% 적립"}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(tiered);
    // 202609: 1% of 100,000 (500,000 the month before); 202608: 2% of 500,000;
    // 202607: 2% of 900,000. (1,000 + 10,000 + 18,000) ÷ 3.
    ASSERT_EQ(estimate.months.size(), 3u);
    EXPECT_EQ(estimate.months[0].benefits[0].paid, 1'000);
    EXPECT_EQ(estimate.months[1].benefits[0].paid, 10'000);
    EXPECT_EQ(estimate.months[2].benefits[0].paid, 18'000);
    EXPECT_EQ(estimate.monthlyBenefit, 9'667);
    EXPECT_EQ(estimate.breakdown[0].stageText, QStringLiteral("전월실적 400,000원 이상 구간"));

    // Caps by stage: under the first stage nothing, then the stage's cap.
    const CardModel cappedByStage =
        catalogueCard("B", "없음", "없음",
                      {{"포인트", "전가맹점 5% 할인", "국내가맹점",
                        "전월실적 60만원 이상 시 월 1만원, 80만원 이상 시 월 2만원"}});
    const CardEstimate staged = CardEstimator(profile, {}).estimate(cappedByStage);
    EXPECT_EQ(staged.months[0].benefits[0].paid, 0);       // 500,000: under 60만원
    EXPECT_EQ(staged.months[1].benefits[0].paid, 20'000);  // 25,000 capped at 2만원
    EXPECT_EQ(staged.months[2].benefits[0].paid, 20'000);  // 45,000 capped at 2만원
}

TEST(CardEstimate, MinimumsCountsAndOnceAMonthAmounts) {
    const SpendingProfile profile = oneMonth({{"1", "스타벅스 강남R점", 12'000, "", "01"},
                                              {"2", "스타벅스 강남R점", 12'000, "", "01"},
                                              {"3", "스타벅스 강남R점", 12'000, "", "02"},
                                              {"4", "스타벅스 강남R점", 12'000, "", "03"},
                                              {"5", "스타벅스 강남R점", 8'000, "", "04"},
                                              {"6", "KT 통신요금", 55'000, "", "20"},
                                              {"7", "KT 통신요금", 30'000, "", "25"}});
    const CardModel card = catalogueCard(
        "A", "없음", "없음",
        {{"커피/간식", "커피 3,000원 할인", "스타벅스",
          "1만원 이상 결제 시 3,000원 할인, 일 1회, 월 2회"},
         {"통신", "통신요금 5,000원 할인", "통신", "통신요금 자동납부 시 월 5천원 할인 (월 1회)"}});
    const CardEstimate estimate = CardEstimator(profile, {}).estimate(card);
    // The 1st (once that day) and the 2nd (the month's second); the 8,000 is under the minimum.
    EXPECT_EQ(estimate.breakdown[0].monthlyAmount, 6'000);
    EXPECT_EQ(estimate.breakdown[0].matchedApprovalCount, 2);
    // Two bills, one discount.
    EXPECT_EQ(estimate.breakdown[1].monthlyAmount, 5'000);
    EXPECT_EQ(estimate.monthlyBenefit, 11'000);
}

}  // namespace
}  // namespace quendra
