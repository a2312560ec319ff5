/*
 * Drives MyCardBloc, MyCardDetailBloc and the three card list blocs through their events and
 * checks the states each emits, in order. MyCardBloc asks a scripted repository for card lists and
 * per-card details. The repository records each request so the test can answer or fail it by
 * index, in any order it likes. StateRecorder collects the emitted states and waits for a given
 * count. waitUntilHandled is used where an event must have led to no new state or request.
 */
#include <gtest/gtest.h>

#include <QPromise>
#include <QTest>

#include "api_manager.h"
#include "my_card_bloc.h"
#include "my_card_detail_bloc.h"
#include "my_card_list_bloc.h"
#include "my_card_repository.h"
#include "my_card_test_data.h"
#include "search_context_manager.h"
#include "support/scripted_my_card_repository.h"
#include "support/test_support.h"

namespace quendra {
namespace {

using namespace testdata;

template <typename B>
using Recorder = testing::StateRecorder<B>;

// Gives the text that a state's toString is compared against, for the given state class name.
QString name(const char* className) {
    return instanceText(className);
}

using ScriptedRepository = testing::ScriptedMyCardRepository;

// Each call makes two new card objects, so every answered list replaces the page's cards with
// objects distinct from any earlier ones.
QList<MyCardPtr> freshCards() {
    return {MyCardModel::convenient("1"), MyCardModel::convenient("2")};
}

// Each test gets its own repository, bloc and recorder. The recorder is declared after the bloc,
// so it is built on a constructed bloc and destroyed before it.
class MyCardBlocTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedRepository> repository = std::make_shared<ScriptedRepository>();
    MyCardBloc bloc{repository};
    Recorder<MyCardBloc> recorder{bloc};

    // Sends a month change, waits for the list request it causes, answers the newest request with
    // fresh cards, and waits for three more states: year-month changed, loading and loaded. Its
    // assertions end only this helper, not the calling test.
    void loadMonth(const QString& year, const QString& month) {
        const std::size_t before = recorder.states.size();
        const std::size_t requests = repository->lists.size();
        bloc.add<MyCardEventMonthChanged>(year, month);
        ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() > requests; }, 5000));
        // The newest request is answered rather than a fixed index, because the test may already
        // have made earlier list requests.
        repository->answerList(repository->lists.size() - 1, freshCards());
        ASSERT_TRUE(recorder.waitForCount(before + 3));
    }
};

// Before any event, the bloc is in its init state with the default month 2022/9 and no cards.
TEST_F(MyCardBlocTest, StartsInInitWithTheDefaultMonth) {
    ASSERT_TRUE(std::dynamic_pointer_cast<const MyCardStateInit>(bloc.state()));
    EXPECT_EQ(bloc.state()->pageModel->year, QStringLiteral("2022"));
    EXPECT_EQ(bloc.state()->pageModel->month, QStringLiteral("9"));
    EXPECT_TRUE(bloc.state()->pageModel->cards.isEmpty());
}

TEST_F(MyCardBlocTest, MonthChangeAnnouncesThenLoads) {
    loadMonth("2022", "8");
    EXPECT_EQ(recorder.names(),
              QStringList({name("MyCardStateYearMonthChanged"), name("MyCardStateLoading"),
                           name("MyCardStateLoaded")}));
    const auto changed =
        std::dynamic_pointer_cast<const MyCardStateYearMonthChanged>(recorder.states[0]);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->year, QStringLiteral("2022"));
    EXPECT_EQ(changed->month, QStringLiteral("8"));
    // Its page model is a default one; the controller's has the new month.
    EXPECT_EQ(changed->pageModel->month, QStringLiteral("9"));
    EXPECT_TRUE(changed->pageModel->cards.isEmpty());
    EXPECT_EQ(bloc.pageModel()->month, QStringLiteral("8"));
    // The loaded state carries the bloc's own page model object, so comparing the shared pointers
    // is enough.
    EXPECT_EQ(recorder.states[2]->pageModel, bloc.pageModel());
    EXPECT_EQ(bloc.pageModel()->cards.size(), 2);
}

// A card's detail is requested once per card object. A second event while the detail is loading,
// or one after it has loaded, adds no repository call and no state. The card's flags move from
// loading to loaded when the answer arrives.
TEST_F(MyCardBlocTest, DetailIsRequestedOncePerCardObject) {
    loadMonth("2022", "9");
    const MyCardPtr card = bloc.pageModel()->cards[0];
    bloc.add<MyCardEventLoadDetailInfo>(card);
    bloc.add<MyCardEventLoadDetailInfo>(card);
    // State four is the single loading-detail state; the duplicate event emits nothing.
    ASSERT_TRUE(recorder.waitForCount(4));
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    ASSERT_EQ(repository->details.size(), 1u);
    EXPECT_TRUE(card->isLoadingDetailInfo);
    repository->answerDetail(0);
    ASSERT_TRUE(recorder.waitForCount(5));
    EXPECT_FALSE(card->isLoadingDetailInfo);
    EXPECT_TRUE(card->isDetailInfoLoaded);
    bloc.add<MyCardEventLoadDetailInfo>(card);
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    EXPECT_EQ(repository->details.size(), 1u);
    EXPECT_EQ(recorder.names().mid(3), QStringList({name("MyCardStateLoadingDetailInfo"),
                                                    name("MyCardStateDetailInfoLoaded")}));

    // A month change brings new card objects, whose details load again.
    loadMonth("2022", "7");
    const MyCardPtr fresh = bloc.pageModel()->cards[0];
    EXPECT_NE(fresh.get(), card.get());
    EXPECT_FALSE(fresh->isLoadingDetailInfo || fresh->isDetailInfoLoaded);
    bloc.add<MyCardEventLoadDetailInfo>(fresh);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 2; }, 5000));
}

// A failed list answer emits an error state, the sixth after two month changes of three states
// each, and leaves the earlier cards in the page model.
TEST_F(MyCardBlocTest, FailedListLoadKeepsThePreviousCards) {
    loadMonth("2022", "9");
    const auto cards = bloc.pageModel()->cards;
    bloc.add<MyCardEventMonthChanged>("2022", "6");
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 2; }, 5000));
    repository->failList(1);
    ASSERT_TRUE(recorder.waitForCount(6));
    EXPECT_EQ(recorder.states.back()->toString(), name("MyCardStateError"));
    EXPECT_EQ(bloc.pageModel()->cards, cards);
}

// Counts the errors that reach the installed observer.
class ErrorCountingObserver : public BlocObserver {
public:
    // Installs itself as the current observer for its lifetime and puts back the one it replaced
    // when destroyed, so other tests keep the observer they had.
    ErrorCountingObserver() : previous_(BlocObserver::current()) { BlocObserver::install(this); }
    ~ErrorCountingObserver() override { BlocObserver::install(previous_); }
    // Keeps the message of each error reported to the observer; the scripted failure in the test
    // below reads timeout.
    void onError(const BlocBase&, const std::exception& error) override {
        messages << QString::fromUtf8(error.what());
    }
    QStringList messages;

private:
    BlocObserver* previous_;
};

// Two detail requests are in flight at once, and failing the first marks only that card. The
// failure reaches the observer and emits a detail-failed state naming the card, while the page
// never enters MyCardStateError.
TEST_F(MyCardBlocTest, FailedDetailLoadMarksThatCardAloneUntilARetry) {
    ErrorCountingObserver observer;
    loadMonth("2022", "9");
    const MyCardPtr failing = bloc.pageModel()->cards[1];
    const MyCardPtr other = bloc.pageModel()->cards[0];
    bloc.add<MyCardEventLoadDetailInfo>(failing);
    bloc.add<MyCardEventLoadDetailInfo>(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 2; }, 5000));
    repository->failDetail(0);
    ASSERT_TRUE(recorder.waitForCount(6));
    // After the three month-change states come one loading-detail state per card, then the
    // failure.
    EXPECT_EQ(recorder.names().mid(3), QStringList({name("MyCardStateLoadingDetailInfo"),
                                                    name("MyCardStateLoadingDetailInfo"),
                                                    name("MyCardStateDetailInfoFailed")}));
    const auto failed =
        std::dynamic_pointer_cast<const MyCardStateDetailInfoFailed>(recorder.states.back());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->card, failing);
    EXPECT_EQ(failed->pageModel, bloc.pageModel());
    EXPECT_FALSE(failing->isLoadingDetailInfo || failing->isDetailInfoLoaded);
    EXPECT_TRUE(failing->isDetailInfoFailed);
    EXPECT_EQ(observer.messages, QStringList({QStringLiteral("timeout")}));

    // The other card goes on as if nothing happened; the list is never an error.
    EXPECT_TRUE(other->isLoadingDetailInfo);
    repository->answerDetail(1);
    ASSERT_TRUE(recorder.waitForCount(7));
    EXPECT_TRUE(other->isDetailInfoLoaded);
    EXPECT_FALSE(other->isDetailInfoFailed);
    for (const auto& state : recorder.states)
        EXPECT_FALSE(dynamic_cast<const MyCardStateError*>(state.get()));
    EXPECT_EQ(bloc.pageModel()->cards.size(), 2);

    // Building its row again does not retry; the user's retry does.
    bloc.add<MyCardEventLoadDetailInfo>(failing);
    bloc.add<MyCardEventRetryDetailInfo>(other);  // loaded: nothing to retry
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    // Neither event reached the repository: a load on a failed card and a retry on a loaded card
    // are both ignored.
    EXPECT_EQ(repository->details.size(), 2u);
    // Only a retry on the failed card sends a new request, and it clears the failed flag and sets
    // loading before any answer comes.
    bloc.add<MyCardEventRetryDetailInfo>(failing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 3; }, 5000));
    // Each recorded detail request is a pair whose first member is the card it was made for.
    EXPECT_EQ(repository->details[2].first, failing);
    EXPECT_TRUE(failing->isLoadingDetailInfo);
    EXPECT_FALSE(failing->isDetailInfoFailed);
    repository->answerDetail(2);
    ASSERT_TRUE(recorder.waitForCount(9));
    EXPECT_EQ(recorder.names().mid(7), QStringList({name("MyCardStateLoadingDetailInfo"),
                                                    name("MyCardStateDetailInfoLoaded")}));
    EXPECT_TRUE(failing->isDetailInfoLoaded);
}

// A detail document with data for these months ("yyyyMM").
SharedJson documentWithMonths(std::initializer_list<const char*> months) {
    // Each month gets one minimal performance record and a 할인 benefit of 0, which is enough to
    // count that month as having data.
    MyCardJson performances = MyCardJson::array();
    MyCardJson benefits = MyCardJson::array();
    for (const char* key : months) {
        performances.push_back(monthlyPerformance(
            key, MyCardJson::array({performance(stages({{0, "0원"}}), 0, MyCardJson::array())})));
        benefits.push_back(monthlyBenefit(key, "할인", 0));
    }
    return testing::dom(detailResponse(std::move(performances), std::move(benefits)));
}

// The tab's first showing: the newest month any card has data for, found once
// every card's document is in (a failed one only marks its card).
TEST_F(MyCardBlocTest, LatestMonthWantedShowsTheNewestMonthWithData) {
    bloc.add<MyCardEventLatestMonthWanted>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, 5000));
    const QList<MyCardPtr> cards = {MyCardModel::convenient("1"), MyCardModel::convenient("2"),
                                    MyCardModel::convenient("3")};
    repository->answerList(0, cards);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 3; }, 5000));
    // Answers come out of order: card 0 brings two months and card 1 fails. With card 2 still
    // pending, only the loading state may exist.
    repository->answerDetail(0, documentWithMonths({"202209", "202208"}));
    repository->failDetail(1);
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    EXPECT_EQ(recorder.names(), QStringList({name("MyCardStateLoading")}))
        << "no month before every card is in";
    // Card 2's months are unordered; the newest of all cards, 202609, wins over card 0's 202209.
    repository->answerDetail(2, documentWithMonths({"202604", "202609", "202607"}));
    ASSERT_TRUE(recorder.waitForCount(3));
    EXPECT_EQ(recorder.names(),
              QStringList({name("MyCardStateLoading"), name("MyCardStateYearMonthChanged"),
                           name("MyCardStateLoaded")}));
    const auto changed =
        std::dynamic_pointer_cast<const MyCardStateYearMonthChanged>(recorder.states[1]);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->year, QStringLiteral("2026"));
    EXPECT_EQ(changed->month, QStringLiteral("9"));
    EXPECT_EQ(bloc.pageModel()->year, QStringLiteral("2026"));
    EXPECT_EQ(bloc.pageModel()->month, QStringLiteral("9"));
    // monthChosen is set once the search ends, with or without data, as the test for a list
    // without data also shows.
    EXPECT_TRUE(bloc.pageModel()->monthChosen);
    EXPECT_EQ(bloc.pageModel()->cards, cards);
    EXPECT_TRUE(cards[0]->isDetailInfoLoaded && cards[2]->isDetailInfoLoaded);
    EXPECT_TRUE(cards[1]->isDetailInfoFailed);
    EXPECT_FALSE(cards[1]->isLoadingDetailInfo || cards[1]->isDetailInfoLoaded);
    // Rows built now ask for nothing again.
    for (const MyCardPtr& card : cards) bloc.add<MyCardEventLoadDetailInfo>(card);
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    EXPECT_EQ(repository->details.size(), 3u);
}

// A month the user picks while the newest one is still looked for wins.
TEST_F(MyCardBlocTest, APickDuringTheSearchForTheNewestMonthWins) {
    bloc.add<MyCardEventLatestMonthWanted>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, 5000));
    const MyCardPtr first = MyCardModel::convenient("1");
    repository->answerList(0, {first});
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 1; }, 5000));
    // The pick arrives after the search's list is answered but before its detail request is
    // answered.
    bloc.add<MyCardEventMonthChanged>("2022", "4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 2; }, 5000));
    repository->answerList(1, freshCards());
    // The pick's list is answered first and the search's detail last, so a search that still acted
    // on its result would move the page to 2026/9.
    repository->answerDetail(0, documentWithMonths({"202609"}));
    // The search's own answer is in; what it would have shown is not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->isDetailInfoLoaded; }, 5000));
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    // Delivers any posted events from the search's answer before the page is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(bloc.pageModel()->year, QStringLiteral("2022"));
    EXPECT_EQ(bloc.pageModel()->month, QStringLiteral("4"));
    EXPECT_EQ(bloc.pageModel()->cards.size(), 2);
    EXPECT_EQ(recorder.states.back()->toString(), name("MyCardStateLoaded"));
    // No year-month change in the whole run may announce a month other than the picked one.
    for (const auto& state : recorder.states) {
        if (const auto* changed = dynamic_cast<const MyCardStateYearMonthChanged*>(state.get())) {
            EXPECT_EQ(changed->month, QStringLiteral("4"));
        }
    }
}

// No card has any month of data (or the list is empty): the first month stays.
TEST_F(MyCardBlocTest, LatestMonthWithoutDataKeepsTheFirstMonth) {
    bloc.add<MyCardEventLatestMonthWanted>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, 5000));
    // An empty list leaves nothing to search: three states still come, the last one loaded, and
    // the default 2022/9 stays.
    repository->answerList(0, {});
    ASSERT_TRUE(recorder.waitForCount(3));
    EXPECT_EQ(recorder.states.back()->toString(), name("MyCardStateLoaded"));
    EXPECT_EQ(bloc.pageModel()->year, QStringLiteral("2022"));
    EXPECT_EQ(bloc.pageModel()->month, QStringLiteral("9"));
    EXPECT_TRUE(bloc.pageModel()->monthChosen);
}

// Init, loading and loaded events each emit their matching state, and even the init state refers
// to the bloc's current page model.
TEST_F(MyCardBlocTest, UnsentEventsStillWork) {
    bloc.add<MyCardEventInit>();
    bloc.add<MyCardEventLoading>();
    bloc.add<MyCardEventLoaded>();
    ASSERT_TRUE(recorder.waitForCount(3));
    EXPECT_EQ(recorder.names(), QStringList({name("MyCardStateInit"), name("MyCardStateLoading"),
                                             name("MyCardStateLoaded")}));
    EXPECT_EQ(recorder.states[0]->pageModel, bloc.pageModel());
}

// Builds a card with empty performance and benefit arrays through cardWithMonth and marks its
// detail as loaded, so the detail blocs look for month data in it.
MyCardPtr loadedCard() {
    auto card = cardWithMonth(MyCardJson::array(), MyCardJson::array());
    card->isDetailInfoLoaded = true;
    return card;
}

// Repeated selections of the card still loading, and of the card with an unreadable month, emit
// one state each. Each selection that finds no data for 2022/9 emits again, giving states 2 and 3.
// The six states in order are: loading error, loaded, two no-data errors, the generic error for
// the unreadable month, and initialized.
TEST(MyCardDetailBlocTest, ChecksTheSelectedMonth) {
    MyCardDetailBloc bloc;
    Recorder<MyCardDetailBloc> recorder(bloc);
    const auto loading = MyCardModel::convenient("x");
    const auto loaded = loadedCard();
    const auto broken = loadedCard();
    broken->month = QStringLiteral("구월");
    const auto error = [&](std::size_t i) {
        return std::dynamic_pointer_cast<const MyCardDetailStateError>(recorder.states[i]);
    };

    bloc.add<MyCardDetailEventCardSelected>(loading);
    bloc.add<MyCardDetailEventCardSelected>(loading);  // the same constant: delivered once
    bloc.add<MyCardDetailEventCardSelected>(loaded);
    ASSERT_TRUE(recorder.waitForCount(2));
    // The year is changed only after the first selection has produced its loaded state. Selecting
    // the same object again now meets 2022/9, for which the empty arrays hold no data.
    loaded->year = QStringLiteral("2022");
    bloc.add<MyCardDetailEventCardSelected>(loaded);
    bloc.add<MyCardDetailEventCardSelected>(loaded);  // each no-data message notifies
    bloc.add<MyCardDetailEventCardSelected>(broken);
    bloc.add<MyCardDetailEventCardSelected>(broken);
    bloc.add<MyCardDetailEventInit>();
    ASSERT_TRUE(recorder.waitForCount(6));
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    ASSERT_EQ(recorder.states.size(), 6u);
    EXPECT_EQ(error(0)->message, QStringLiteral("데이터를 로딩중입니다."));
    EXPECT_EQ(error(0)->type, MyCardDetailStateErrorType::dataNotLoaded);
    EXPECT_EQ(recorder.states[1]->toString(), name("MyCardDetailStateDataLoaded"));
    EXPECT_EQ(error(2)->message, QStringLiteral("2022년 9월 데이터를 불러올 수 없습니다."));
    EXPECT_EQ(error(3)->type, MyCardDetailStateErrorType::noValidData);
    EXPECT_EQ(error(4)->message, QStringLiteral("오류가 발생했습니다."));
    EXPECT_EQ(recorder.states[5]->toString(), name("MyCardDetailStateInitialized"));
}

// Errors made by of from a kind alone compare equal when the kinds match. An error tied to a card,
// and the data-loaded state, do not compare equal even to an identical one.
TEST(MyCardDetailBlocTest, FixedErrorsCompareByKind) {
    using Type = MyCardDetailStateErrorType;
    const auto init = MyCardDetailStateError::of(Type::failedToInit);
    EXPECT_EQ(init->message, QStringLiteral("초기화에 실패했습니다."));
    EXPECT_TRUE(init->equals(*MyCardDetailStateError::of(Type::failedToInit)));
    EXPECT_FALSE(init->equals(*MyCardDetailStateError::of(Type::other)));
    const auto card = loadedCard();
    EXPECT_FALSE(MyCardDetailStateError::of(Type::noValidData, card.get())
                     ->equals(*MyCardDetailStateError::of(Type::noValidData, card.get())));
    EXPECT_FALSE(MyCardDetailStateDataLoaded().equals(MyCardDetailStateDataLoaded()));
}

// The approval and benefit-detail lists emit a loaded state on both selections of the loaded card.
// Two null selections give the approval list a single error. The benefit list answers both
// selections with one error whose message is error, then emits initialized for its init event.
TEST(MyCardListBlocsTest, CardSelectionsAndErrors) {
    MyCardApprovalListBloc approvals;
    MyCardBenefitDetailListBloc details;
    MyCardBenefitListBloc benefits;
    Recorder<MyCardApprovalListBloc> approvalStates(approvals);
    Recorder<MyCardBenefitDetailListBloc> detailStates(details);
    Recorder<MyCardBenefitListBloc> benefitStates(benefits);
    const auto card = loadedCard();
    for (int i = 0; i < 2; ++i) {
        approvals.add<MyCardApprovalListEventCardSelected>(card);
        details.add<MyCardBenefitDetailListEventCardSelected>(card);
        benefits.add<MyCardBenefitListEventCardSelected>(card);
    }
    approvals.add<MyCardApprovalListEventCardSelected>(nullptr);
    approvals.add<MyCardApprovalListEventCardSelected>(nullptr);
    benefits.add<MyCardBenefitListEventInit>();
    ASSERT_TRUE(approvalStates.waitForCount(3));
    ASSERT_TRUE(benefitStates.waitForCount(2));
    // Every event is handled.
    ASSERT_TRUE(quendra::testing::waitUntilHandled(approvals));
    ASSERT_TRUE(quendra::testing::waitUntilHandled(details));
    ASSERT_TRUE(quendra::testing::waitUntilHandled(benefits));
    EXPECT_EQ(approvalStates.names(), QStringList({name("MyCardApprovalListStateDataLoaded"),
                                                   name("MyCardApprovalListStateDataLoaded"),
                                                   name("MyCardApprovalListStateError")}));
    EXPECT_EQ(detailStates.names(), QStringList({name("MyCardBenefitDetailListStateDataLoaded"),
                                                 name("MyCardBenefitDetailListStateDataLoaded")}));
    EXPECT_EQ(benefitStates.names(), QStringList({name("MyCardBenefitListStateError"),
                                                  name("MyCardBenefitListStateInitialized")}));
    const auto error =
        std::dynamic_pointer_cast<const MyCardBenefitListStateError>(benefitStates.states[0]);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, QStringLiteral("error"));
    // Two approval-list errors constructed with false do not compare equal.
    EXPECT_FALSE(MyCardApprovalListStateError(false).equals(MyCardApprovalListStateError(false)));
}

}  // namespace
}  // namespace quendra
