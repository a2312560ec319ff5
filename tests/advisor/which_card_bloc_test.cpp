/*
 * Tests WhichCardBloc: parseAmount against the ways people type amounts, then the event flow with
 * a loader whose future the test settles by hand through a QPromise. The flow tests wait on the
 * state kind (Loading, Loaded, Error) and read the page model. They check that a shop typed during
 * loading is answered once the cards arrive, that Started does not reload while loading or once
 * loaded, and that a failed read can be retried.
 */
#include <gtest/gtest.h>

#include <QPromise>
#include <QTest>

#include "which_card_bloc.h"
#include "which_card_fixtures.h"

namespace quendra {
namespace {

using namespace testing::which_card;
using Kind = WhichCardState::Kind;

// Accepted amounts run from 1 to 100,000,000. Zero, negatives, values above the limit, a decimal
// without a 만 unit, words and empty text are all rejected.
TEST(WhichCardBlocTest, ReadsAmountsAsPeopleWriteThem) {
    const struct {
        const char* text;
        std::optional<qint64> amount;
    } cases[] = {
        {"15000", 15'000},           {"15,000", 15'000},  {"15,000원", 15'000},
        {" 8000 원 ", 8'000},        {"1만원", 10'000},   {"1만 5천원", 15'000},
        {"1.5만원", 15'000},         {"5천", 5'000},      {"100000000", 100'000'000},
        {"100000001", std::nullopt}, {"0", std::nullopt}, {"-5000", std::nullopt},
        {"많이", std::nullopt},      {"", std::nullopt},  {"12.5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhichCardBloc::parseAmount(QString::fromUtf8(c.text)), c.amount) << c.text;
}

class WhichCardBlocFlowTest : public ::testing::Test {
protected:
    // Each load counts itself, makes a fresh started promise, and returns its future, which stays
    // pending until answer() or setException settles it.
    WhichCardBloc bloc{[this] {
                           ++loads;
                           promise = std::make_shared<QPromise<WhichCardData>>();
                           promise->start();
                           return promise->future();
                       },
                       testing::fixtureClassOf, [] { return AdvisorConversions{}; }};
    std::shared_ptr<QPromise<WhichCardData>> promise;
    int loads = 0;

    // Polls the bloc's state kind for up to 5 seconds.
    bool waitFor(Kind kind) {
        return QTest::qWaitFor([&] { return bloc.state()->kind() == kind; }, 5000);
    }
    // Settles the pending load with the cafe and stage cards, a single 4,500 payment at a
    // Starbucks branch, and one unread card name.
    void answer() {
        WhichCardData data;
        data.cards = {cafeCard(), stageCard()};
        data.history = {paid("스타벅스 역삼점", 4'500)};
        data.unreadCards = {QStringLiteral("못 읽은 카드")};
        promise->addResult(data);
        promise->finish();
    }
};

TEST_F(WhichCardBlocFlowTest, AnswersTheShopTypedBeforeAndAfterTheCardsArrive) {
    bloc.add<WhichCardEventStarted>();
    ASSERT_TRUE(waitFor(Kind::Loading));
    // Typed while loading: kept and answered once the cards are in.
    bloc.add<WhichCardEventQueryChanged>(QStringLiteral("스타벅스 역삼점"), QString());
    // The typed shop is kept in the page model, but no answer exists until the cards arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.pageModel().shop == "스타벅스 역삼점"; }));
    EXPECT_FALSE(bloc.pageModel().answer);
    bloc.add<WhichCardEventStarted>();  // a second start while loading reads nothing more
    answer();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    EXPECT_EQ(loads, 1);
    const WhichCardPageModel& model = bloc.pageModel();
    ASSERT_TRUE(model.answer);
    // With no amount typed, the answer uses the 4,500 paid there before.
    EXPECT_EQ(model.answer->amount, 4'500) << "the usual amount";
    EXPECT_EQ(model.answer->options.front().cardName, QStringLiteral("카페카드"));
    EXPECT_EQ(model.unreadCards, QStringList({"못 읽은 카드"}));
    // The single payment in the history yields one frequent shop, and its name is offered as a
    // completion.
    ASSERT_EQ(model.frequentShops.size(), 1u);
    EXPECT_TRUE(model.completions.contains("스타벅스 역삼점"));

    bloc.add<WhichCardEventQueryChanged>(QStringLiteral("스타벅스 역삼점"), QStringLiteral("많이"));
    // An amount that cannot be read sets kAmountUnreadable and drops the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bloc.pageModel().amountError.isEmpty(); }));
    EXPECT_EQ(bloc.pageModel().amountError, WhichCardBloc::kAmountUnreadable);
    EXPECT_FALSE(bloc.pageModel().answer) << "no ranking for an amount it cannot read";

    bloc.add<WhichCardEventQueryChanged>(QStringLiteral("스타벅스 역삼점"),
                                         QStringLiteral("3만원"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(bloc.pageModel().answer); }));
    EXPECT_TRUE(bloc.pageModel().amountError.isEmpty());
    EXPECT_EQ(bloc.pageModel().answer->amount, 30'000);
    EXPECT_EQ(bloc.pageModel().answer->options.front().cardName, QStringLiteral("구간카드"));

    // Clearing both fields drops the answer.
    bloc.add<WhichCardEventQueryChanged>(QString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bloc.pageModel().answer; }));
    bloc.add<WhichCardEventStarted>();  // loaded: nothing is read again
    QCoreApplication::processEvents();
    EXPECT_EQ(loads, 1);
}

TEST_F(WhichCardBlocFlowTest, AFailedReadCanBeRetried) {
    bloc.add<WhichCardEventStarted>();
    ASSERT_TRUE(waitFor(Kind::Loading));
    // A failed load moves the state to Error with kLoadFailedMessage and no advisor. Starting
    // again calls the loader a second time, and a successful answer clears the message.
    promise->setException(std::make_exception_ptr(std::runtime_error("down")));
    promise->finish();
    ASSERT_TRUE(waitFor(Kind::Error));
    EXPECT_EQ(bloc.pageModel().errorMessage, WhichCardBloc::kLoadFailedMessage);
    EXPECT_FALSE(bloc.pageModel().advisor);
    bloc.add<WhichCardEventStarted>();
    ASSERT_TRUE(waitFor(Kind::Loading));
    EXPECT_EQ(loads, 2);
    answer();
    ASSERT_TRUE(waitFor(Kind::Loaded));
    EXPECT_TRUE(bloc.pageModel().errorMessage.isEmpty());
}

}  // namespace
}  // namespace quendra
