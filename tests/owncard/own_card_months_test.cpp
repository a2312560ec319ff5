// An own card's months computed from its approvals: spending, the stage
// reached against the card's tiers, and the benefits the card-terms engine
// pays, decided by the previous month's counted spending.
#include <gtest/gtest.h>

#include "advisor/advisor_test_support.h"
#include "common_utils.h"
#include "merchant_category.h"
#include "own_card_months.h"

using namespace quendra;

namespace {

OwnApproval approval(qint64 id, const QDate& date, const QString& shop, qint64 amount,
                     qint64 net = -1) {
    OwnApproval made;
    made.id = id;
    made.date = date;
    made.time = QTime(12, 0).addSecs(id * 60);
    made.shop = shop;
    made.amount = amount;
    made.cancellation = amount < 0;
    made.netAmount = net >= 0 ? net : amount;
    return made;
}

class OwnCardMonthsTest : public ::testing::Test {
protected:
    // 30만원 required; transit 10% up to 5,000원 a month.
    const CardModel card =
        quendra::testing::catalogueCard("A", "30만원", "없음",
                                        {{"교통", "대중교통 10% 할인", "대중교통",
                                          "대중교통(버스, 지하철) 10% 할인, 월 최대 5천원"}});
    const MerchantCategoryTable table;
    OwnCardPricing pricing() const {
        return {card, [this](const QString& merchant) { return table.classOf(merchant); },
                AdvisorConversions{}};
    }
    const QString transit = QStringLiteral("서울교통공사");
    const QString mart = QStringLiteral("이마트 성수점");
    const QList<OwnApproval> approvals = {
        approval(1, {2026, 8, 10}, mart, 250'000),
        approval(2, {2026, 8, 20}, transit, 1'400),
        approval(3, {2026, 9, 3}, mart, 300'000),
        approval(4, {2026, 9, 4}, transit, 30'000),
        approval(5, {2026, 9, 5}, transit, 30'000),
        approval(6, {2026, 9, 6}, mart, 45'000, 0),  // cancelled whole
        approval(7, {2026, 10, 1}, transit, 30'000),
        approval(8, {2026, 10, 2}, transit, 30'000),
        approval(9, {2026, 10, 3}, mart, -5'000),  // a cancellation of an earlier purchase
    };
};

TEST_F(OwnCardMonthsTest, MonthsStagesAndBenefitsFollowThePreviousMonth) {
    MyCardModel own;
    own.ownCardId = 1;
    OwnCardMonths::fill(own, approvals, pricing());
    EXPECT_EQ(own.yearMonthKeys, QStringList({"202610", "202609", "202608"}));
    EXPECT_EQ(own.year, QStringLiteral("2026"));
    EXPECT_EQ(own.month, QStringLiteral("10"));
    EXPECT_EQ(OwnCardMonths::tiers(card), QList<qint64>({300'000}));

    struct Month {
        QString key;
        qint64 spent;
        qint64 stage;
        qint64 discount;
        size_t approvals;
    };
    const Month expected[] = {
        // Its own spending is below 30만원 and July is not known: no benefit.
        {"202608", 251'400, 0, 0, 2},
        // 360,000원 reaches the stage, but August's 251,400원 decides September.
        {"202609", 360'000, 1, 0, 3},
        // September reached 30만원: 10% of 60,000원 is 6,000원, capped at 5,000원;
        // the cancellation stays negative in its own month.
        {"202610", 55'000, 0, 5'000, 3},
    };
    for (const Month& month : expected) {
        SCOPED_TRACE(month.key.toStdString());
        const auto& performance = own.monthlyPerformances.at(month.key);
        EXPECT_EQ(performance->approvedAmtSum, month.spent);
        EXPECT_EQ(performance->perfIncludedAmtSum, month.spent);
        EXPECT_EQ(performance->countedApprovals.size(), month.approvals);
        ASSERT_EQ(performance->performances.size(), 1u);
        const auto& stages = performance->performances[0]->stages;
        ASSERT_EQ(stages.size(), 2u);
        EXPECT_EQ(stages[1]->startAmount, 300'000);
        EXPECT_TRUE(stages[1]->isLast);
        EXPECT_EQ(performance->performances[0]->perfBinNo, month.stage);
        // "실적 N원 인정": the month's counted spending.
        EXPECT_EQ(performance->performances[0]->perfSumAmt,
                  CommonUtils::getFormattedCurrency(month.spent) + QStringLiteral("원"));
        EXPECT_EQ(own.monthlyBenefits.at(month.key)->discountSum, month.discount);
    }
    const auto& october = own.monthlyBenefits.at("202610");
    ASSERT_EQ(october->benefits.size(), 1u);
    const auto& transitBenefit = october->benefits[0];
    EXPECT_EQ(transitBenefit->benfType, QStringLiteral("할인"));
    // September's 360,000원 reached the card's one stage.
    EXPECT_EQ(transitBenefit->maxPerfBinIndex, 1);
    EXPECT_EQ(transitBenefit->benfLmtDescSimple, QStringLiteral("대중교통 10% 할인 (추정)"));
    EXPECT_TRUE(transitBenefit->hasLimit);
    EXPECT_EQ(transitBenefit->benfLmtAmtInt, 5'000);
    EXPECT_EQ(transitBenefit->usedBenfLmtAmtInt, 5'000);
    ASSERT_EQ(transitBenefit->approvals.size(), 2u);
    EXPECT_EQ(transitBenefit->approvals[0]->merchantName, transit);
    // The list's "사용 금액" and "실적 인정" of the selected month.
    EXPECT_EQ(own.getAdmittedPerformanceMoneyAmount(), 55'000);
    EXPECT_FALSE(own.inLastPerformanceStage());
    EXPECT_EQ(own.getFormattedMoneyLeftToMeetNextStage(), QStringLiteral("245,000"));
}

TEST_F(OwnCardMonthsTest, APickedMonthStaysAndNoTermsMeansNoRequirement) {
    MyCardModel own;
    own.ownCardId = 1;
    own.pickMonth(QStringLiteral("2026"), QStringLiteral("8"));
    OwnCardMonths::fill(own, approvals);
    EXPECT_EQ(own.month, QStringLiteral("8"));
    const auto performance = own.getMonthlyPerformanceModel();
    ASSERT_TRUE(performance);
    EXPECT_FALSE(performance->performances[0]->requiresPerformance);
    EXPECT_EQ(own.monthlyBenefits.at("202608")->benefits.size(), 0u);

    // A picked month without approvals gives way to the newest.
    own.pickMonth(QStringLiteral("2026"), QStringLiteral("1"));
    OwnCardMonths::fill(own, approvals);
    EXPECT_EQ(own.month, QStringLiteral("10"));

    // No approvals: no month at all, and nothing selected anew.
    MyCardModel empty;
    OwnCardMonths::fill(empty, {});
    EXPECT_TRUE(empty.yearMonthKeys.isEmpty());
    EXPECT_FALSE(empty.hasValidData());
}

}  // namespace
