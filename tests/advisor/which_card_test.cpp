/*
 * Tests WhichCardAdvisor, which ranks the user's held cards for one payment at a shop by what that
 * payment earns this month. It also derives usual amounts, frequent shops and completions from an
 * approval history, and plans spending moves between cards. Every test builds the advisor through
 * the helper below from fixture cards, an optional history and the fixture merchant classifier.
 * Expected figures, stage gains, reasons and display lines are worked out by hand from the fixture
 * terms, and the comments beside the cases trace that arithmetic.
 */
#include <gtest/gtest.h>

#include "which_card.h"
#include "which_card_fixtures.h"

namespace quendra {
namespace {

using namespace testing::which_card;
using testing::fixtureClassOf;
using Reason = WhichCardOption::Reason;

// Every advisor gets the same fixture classifier and an empty last argument, so only the cards and
// the history differ between tests.
WhichCardAdvisor advisor(std::vector<HeldCardMonth> cards,
                         std::vector<MyCardApprovalPtr> history = {}) {
    return WhichCardAdvisor(std::move(cards), std::move(history), fixtureClassOf, {});
}

// Looks an option up by card name so checks don't depend on rank order. It throws instead of
// returning, which fails the test with the missing card's name.
const WhichCardOption& optionOf(const WhichCardAnswer& answer, const QString& card) {
    for (const WhichCardOption& option : answer.options) {
        if (option.cardName == card) return option;
    }
    throw std::runtime_error("no option for " + card.toStdString());
}

// The two amounts flip the order. At 15,000 the cafe card's 1,500 beats the stage card's 150. At
// 30,000 the cafe card is held to the 3,000 left in its cap. The stage card's 300 plus its 5,100
// stage gain ranks above it.
TEST(WhichCardTest, RanksByWhatThePaymentEarnsNow) {
    const WhichCardAdvisor cards = advisor({cappedCard(), stageCard(), cafeCard()});
    const struct {
        qint64 amount;
        QStringList order;
        // card -> (earned, stage gain, line)
        std::map<QString, std::tuple<qint64, qint64, QString>> expected;
    } cases[] = {
        {15'000,
         {"카페카드", "구간카드", "한도카드"},
         {
             // 10% of 15,000 under the 3,000 left.
             {"카페카드", {1'500, 0, "카페 10% 할인 1,500원 · 남은 한도 1,500원"}},
             // 1% of it; 495,000 is still short of 500,000.
             {"구간카드", {150, 0, "구간별 최대 2% 적립 150원 · 결제 후 다음 구간까지 5,000원"}},
             {"한도카드", {0, 0, "카페 20% 할인 한도를 다 썼어요"}},
         }},
        {30'000,
         {"구간카드", "카페카드", "한도카드"},
         {
             // Only the 3,000 left of the cap.
             {"카페카드", {3'000, 0, "카페 10% 할인 3,000원 · 남은 한도 0원"}},
             // 1% of 30,000, and 510,000 reaches 2%: 2% of 510,000 less the
             // 1% of it already counted.
             {"구간카드",
              {300, 510'000 * 2 / 100 - 510'000 / 100,
               "구간별 최대 2% 적립 300원 · 이 결제로 2구간 도달 (이번 달 혜택 +5,100원)"}},
             {"한도카드", {0, 0, "카페 20% 할인 한도를 다 썼어요"}},
         }},
    };
    // Every case pays at the same branch, so only the amount changes the answer.
    for (const auto& c : cases) {
        const WhichCardAnswer answer = cards.rank(QStringLiteral("스타벅스 역삼점"), c.amount);
        EXPECT_EQ(answer.amount, c.amount);
        // An amount given by the caller is never reported as the usual amount.
        EXPECT_FALSE(answer.usualAmount);
        EXPECT_EQ(answer.kind, QStringLiteral("카페"));
        QStringList order;
        for (const auto& option : answer.options) order << option.cardName;
        // Streaming the amount into the message shows which case failed.
        EXPECT_EQ(order, c.order) << c.amount;
        for (const auto& [card, values] : c.expected) {
            const WhichCardOption& option = optionOf(answer, card);
            EXPECT_EQ(option.earned, std::get<0>(values)) << card.toStdString() << c.amount;
            EXPECT_EQ(option.stageGain, std::get<1>(values)) << card.toStdString() << c.amount;
            EXPECT_EQ(option.line, std::get<2>(values)) << card.toStdString() << c.amount;
        }
    }
    // Ranked again at 30,000 to check fields the table leaves out: the stage reached and the
    // capped card's reason. The capped card stays in the list, last, rather than being dropped.
    const WhichCardAnswer reaching = cards.rank(QStringLiteral("스타벅스 역삼점"), 30'000);
    const WhichCardOption& stage = optionOf(reaching, "구간카드");
    EXPECT_EQ(stage.reason, Reason::Benefit);
    EXPECT_TRUE(stage.reachesNextStage);
    EXPECT_EQ(stage.nextStageNumber, 2);
    EXPECT_EQ(optionOf(reaching, "한도카드").reason, Reason::CapUsedUp);
    EXPECT_EQ(optionOf(reaching, "한도카드").capLeft, 0);
}

// Each figure on the line is what that benefit pays: a benefit stacked on top
// is named apart, not added to the first one's figure.
TEST(WhichCardTest, TheLineSaysWhatEachBenefitPays) {
    const WhichCardAdvisor cards = advisor({stackingCard()});
    const WhichCardOption option =
        cards.rank(QStringLiteral("스타벅스 역삼점"), 15'000).options.front();
    // 10% of 15,000, and 1% of it in points on top.
    EXPECT_EQ(option.earned, 1'500 + 150);
    // Earned sums both benefits, 1,650. The line gives the discount's own 1,500 and the remaining
    // cap after it, then names the 150 separately.
    EXPECT_EQ(option.line,
              QStringLiteral("카페 10% 할인 1,500원 · 남은 한도 3,500원 · 다른 혜택 +150원"));
}

// The gift-voucher shop is an excluded kind, so both cards get ExcludedKind, no value and no stage
// reach.
TEST(WhichCardTest, AKindLeftOutOfSpendingEarnsAndMovesNothing) {
    const WhichCardAdvisor cards = advisor({stageCard(), cafeCard()});
    // 50,000 would reach the stage card's 2% if it counted.
    const WhichCardAnswer answer = cards.rank(QStringLiteral("컬쳐랜드 문화상품권"), 50'000);
    ASSERT_EQ(answer.options.size(), 2u);
    for (const WhichCardOption& option : answer.options) {
        EXPECT_EQ(option.reason, Reason::ExcludedKind);
        EXPECT_EQ(option.value(), 0);
        EXPECT_FALSE(option.reachesNextStage);
        EXPECT_EQ(option.line, QStringLiteral("상품권 구매: 실적·혜택 제외"));
    }
    // excludedKindOf is static and needs no cards. It maps a shop name to the excluded kind's
    // label, or to an empty string for an ordinary shop.
    EXPECT_EQ(WhichCardAdvisor::excludedKindOf("서울시 지방세"), QStringLiteral("세금 납부"));
    EXPECT_EQ(WhichCardAdvisor::excludedKindOf("래미안 관리비"), QStringLiteral("아파트관리비"));
    EXPECT_EQ(WhichCardAdvisor::excludedKindOf("스타벅스 역삼점"), QString());
}

// A card without terms ranks after the others, with reason NoTerms, even though its name would
// sort first.
TEST(WhichCardTest, CardsWithoutTermsComeLastAndSaySo) {
    HeldCardMonth unknown = cafeCard();
    unknown.cardName = QStringLiteral("가나다카드");  // sorts first by name
    // Clearing the terms is all it takes to make the card unreadable to the advisor.
    unknown.terms.reset();
    const WhichCardAnswer answer =
        advisor({unknown, cappedCard()}).rank(QStringLiteral("스타벅스"), 5'000);
    ASSERT_EQ(answer.options.size(), 2u);
    EXPECT_EQ(answer.options.back().cardName, QStringLiteral("가나다카드"));
    EXPECT_EQ(answer.options.back().reason, Reason::NoTerms);
    EXPECT_EQ(answer.options.back().line, QStringLiteral("카드 혜택 정보를 읽지 못했어요"));
}

TEST(WhichCardTest, UsualAmountsAndFrequentShopsComeFromTheHistory) {
    // The installment payment and the negative refund are left out of usual amounts and shop
    // counts, as the expectations below show.
    const std::vector<MyCardApprovalPtr> history = {
        paid("스타벅스 강남점", 20'000),
        paid("스타벅스 역삼점", 4'500),
        paid("스타벅스 역삼점", 6'000),
        paid("이마트 성수점", 80'000),
        paid("스타벅스 역삼점", 3'000, 11, "무이자 할부"),  // not a usual payment
        paid("이마트 성수점", -5'000),                      // a refund
    };
    const WhichCardAdvisor cards = advisor({cafeCard(), stageCard()}, history);
    // A brand gathers its branches; the lower middle of an even count.
    EXPECT_EQ(cards.usualAmountAt("스타벅스"), 6'000);
    EXPECT_EQ(cards.usualAmountAt("스타벅스 역삼점"), 4'500);
    // A shop with no history has no usual amount at all, not zero.
    EXPECT_EQ(cards.usualAmountAt("투썸플레이스"), std::nullopt);

    // Without an amount, rank uses the usual amount and flags it. With no history it falls back to
    // kDefaultAmount, unflagged.
    const WhichCardAnswer usual = cards.rank(QStringLiteral("스타벅스"));
    EXPECT_EQ(usual.amount, 6'000);
    EXPECT_TRUE(usual.usualAmount);
    const WhichCardAnswer unknown = cards.rank(QStringLiteral("투썸플레이스"));
    EXPECT_EQ(unknown.amount, WhichCardAdvisor::kDefaultAmount);
    EXPECT_FALSE(unknown.usualAmount);

    // Counted without the installment and the refund, the 역삼 branch has 2 approvals and each other
    // shop has 1. Its best card at the usual 4,500 is the cafe card at 10%, which is 450.
    const auto shops = cards.frequentShops();
    ASSERT_EQ(shops.size(), 3u);
    EXPECT_EQ(shops[0].shop, QStringLiteral("스타벅스 역삼점"));
    EXPECT_EQ(shops[0].approvalCount, 2);
    EXPECT_EQ(shops[0].usualAmount, 4'500);
    EXPECT_EQ(shops[0].best.cardName, QStringLiteral("카페카드"));
    EXPECT_EQ(shops[0].best.earned, 450);
    EXPECT_EQ(shops[1].shop, QStringLiteral("스타벅스 강남점"));
    EXPECT_EQ(shops[2].shop, QStringLiteral("이마트 성수점"));
    // The 80,000 at the mart is not a cafe payment, so the stage card wins there.
    EXPECT_EQ(shops[2].best.cardName, QStringLiteral("구간카드"));

    // The user's shops first, then the table's brands, each once.
    const QStringList completions = cards.completions();
    // Only the first two places are fixed. Every other shop and the table brand need only appear,
    // and no entry repeats.
    EXPECT_EQ(completions.mid(0, 2), QStringList({"스타벅스 역삼점", "이마트 성수점"}));
    EXPECT_TRUE(completions.contains("스타벅스 강남점"));
    EXPECT_TRUE(completions.contains("GS25"));
    EXPECT_EQ(completions.count("스타벅스 역삼점"), 1);
}

// Worked numbers: the gain is 505,000 × 2% − 480,000 × 1%, so 10,100 − 4,800 = 5,300. The loss is
// 5% of 25,000, which is 1,250. The line reports the difference, 4,050.
TEST(WhichCardTest, APlanMovesSpendingOnlyWhereItGainsMoreThanItLoses) {
    // The stage card is 20,000 short of 2%; the store card's 25,000 at GS25 reaches it.
    const qint64 moved = 25'000;
    const qint64 counted = 480'000;
    const qint64 gain = (counted + moved) * 2 / 100 - counted / 100;
    {
        const qint64 loss = moved * 5 / 100;
        ASSERT_GT(gain, loss);
        const auto plan = advisor({stageCard(), storeCard("5")}).plan();
        ASSERT_EQ(plan.size(), 1u);
        const SpendingMove& move = plan.front();
        EXPECT_EQ(move.toCardName, QStringLiteral("구간카드"));
        EXPECT_EQ(move.fromCardName, QStringLiteral("편의점카드"));
        EXPECT_EQ(move.amount, moved);
        EXPECT_EQ(move.gain, gain);
        EXPECT_EQ(move.loss, loss);
        EXPECT_EQ(move.stageNumber, 2);
        EXPECT_EQ(move.line, QStringLiteral("편의점 지출 약 3만원을 구간카드로 → 2구간, 혜택 +%1원")
                                 .arg(CommonUtils::getFormattedCurrency(gain - loss)));
    }
    {
        // At 30% the store card loses more than the stage card gains: no move.
        ASSERT_LT(gain, moved * 30 / 100);
        // At 30%, the loss on 25,000 is 7,500, more than the 5,300 gained.
        EXPECT_TRUE(advisor({stageCard(), storeCard("30")}).plan().empty());
    }
    {
        // 10,000 short: the larger GS25 payment alone reaches it; the other stays.
        HeldCardMonth nearer = stageCard();
        // With 490,000 counted, 15,000 suffices. The gain is 10,100 − 4,900 = 5,200 and the loss
        // is 750.
        nearer.approvals = {paid("이마트 성수점", 490'000)};
        nearer.countedSpending = 490'000;
        const auto plan = advisor({nearer, storeCard("5")}).plan();
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan.front().amount, 15'000);
        EXPECT_EQ(plan.front().gain, (490'000 + 15'000) * 2 / 100 - 490'000 / 100);
        EXPECT_EQ(plan.front().loss, 15'000 * 5 / 100);
    }
    // Not enough usual spending elsewhere to reach the stage: no move.
    HeldCardMonth farther = stageCard();
    // The next start moves to 600,000, 120,000 above the 480,000 counted.
    farther.stageStarts = {0, 300'000, 600'000};
    EXPECT_TRUE(advisor({farther, storeCard("5")}).plan().empty());
}

}  // namespace
}  // namespace quendra
