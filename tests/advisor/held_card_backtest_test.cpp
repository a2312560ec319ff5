/*
 * Tests HeldCardBacktester: the engine is run on each of the four sample held cards, using only
 * the catalogue's terms, and each of the three newest months must stay close to what the documents
 * say was paid. It also checks the isClose bound on its own, and how paidInMonth values discounts,
 * points and miles. runAll is checked to skip cards that the catalogue does not list.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "advisor/advisor_test_support.h"
#include "api_manager.h"
#include "estimate_texts.h"
#include "held_card_backtest.h"
#include "merchant_category.h"
#include "support/sample_data.h"

namespace quendra {
namespace {

// Parses the sample document for the id into the card's detail info.
MyCardPtr sampleHeldCard(const QString& id) {
    const QByteArray bytes = testing::sampleDocumentBytes(id);
    auto card = MyCardModel::convenient(id);
    card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
    card->isDetailInfoLoaded = true;
    return card;
}

// The engine, from the catalogue's terms alone, on each held card's own
// approvals: within 15 % (or 2,000원) of what the documents say was paid, for
// each of the three newest months.
TEST(HeldCardBacktest, TheEngineStaysCloseToWhatTheSampleCardsPaid) {
    const MerchantCategoryTable table;
    const MerchantClassFunction classOf = [&table](const QString& merchant) {
        return table.classOf(merchant);
    };
    const QStringList ids = APIManager::myCardIds();
    // The loop below assumes exactly four sample cards.
    ASSERT_EQ(ids.size(), 4);
    for (const QString& id : ids) {
        const MyCardPtr held = sampleHeldCard(id);
        const HeldCardBacktest result = HeldCardBacktester::run(
            *held, testing::sampleCard(id.toStdString()), classOf, AdvisorConversions{});
        ASSERT_EQ(result.months.size(), 3u) << id.toStdString();
        for (const BacktestMonth& month : result.months) {
            EXPECT_TRUE(month.isClose())
                << id.toStdString() << " " << month.yearMonth.toStdString() << ": engine "
                << month.estimate << ", paid " << month.paid;
        }
        ASSERT_TRUE(result.recentMonthlyPaid);
    }
}

// A month is close when the difference is at most the larger of 15 % of paid and 2,000. For 0
// against 2,001 the difference of 2,001 exceeds both 300 and 2,000, so that case is not close.
TEST(HeldCardBacktest, TheBoundIsFifteenPercentOrTwoThousandWon) {
    const struct {
        qint64 estimate, paid;
        bool close;
    } cases[] = {
        // 15 % of 20,000 is 3,000.
        {23'000, 20'000, true},
        {23'001, 20'000, false},
        {17'000, 20'000, true},
        {16'999, 20'000, false},
        // Under 13,334 paid, 2,000 is the larger.
        {2'000, 0, true},
        {2'001, 0, false},
        {12'000, 10'000, true},
        {12'001, 10'000, false},
        {0, 2'001, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ((BacktestMonth{QStringLiteral("202609"), c.estimate, c.paid}.isClose()), c.close)
            << c.estimate << " vs " << c.paid;
}

TEST(HeldCardBacktest, PaidIsDiscountsPointsAndMilesAtTheUsersValues) {
    // SC제일은행디지털 삼성카드, 202609: 8,715원 off, 3,215 points, 428 miles.
    const MyCardPtr held = sampleHeldCard(QStringLiteral("SS_00554_00"));
    // With default conversions a point counts as 1 won and a mile as 15: 8,715 + 3,215 + 6,420 =
    // 18,350.
    EXPECT_EQ(HeldCardBacktester::paidInMonth(*held, QStringLiteral("202609"), {}),
              8'715 + 3'215 + 428 * 15);
    // Here points count as 2 and miles as 10: 8,715 + 6,430 + 4,280 = 19,425.
    EXPECT_EQ(HeldCardBacktester::paidInMonth(*held, QStringLiteral("202609"), {1'700, 2, 10}),
              8'715 + 3'215 * 2 + 428 * 10);
    // A month with no data gives no value rather than 0.
    EXPECT_FALSE(HeldCardBacktester::paidInMonth(*held, QStringLiteral("201001"), {}));
    // A card the catalogue does not list is not backtested.
    HeldCards cards{{held}, [](const QString&) { return MerchantClass{}; }};
    // With an empty catalogue nothing is run; with the matching sample card, exactly one result
    // comes back.
    EXPECT_TRUE(HeldCardBacktester::runAll(cards, {}, {}).empty());
    EXPECT_EQ(HeldCardBacktester::runAll(cards, {testing::sampleCard("SS_00554_00")}, {}).size(),
              1u);
}

}  // namespace
}  // namespace quendra
