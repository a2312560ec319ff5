/*
 * Drives CatalogBloc through a Harness and checks the states it emits, the controller's page model
 * and the search context in the FreshStore. A SampleBackend is shared by the whole suite, while
 * some tests start their own slow or disposable backend or point at a port where nothing listens.
 * Each test adds events, waits until the recorder holds a given number of states, then compares
 * the ordered state kind names and card ids. The cases cover the first load, keyword and option
 * searches, paging, failures and retry, and answers that arrive after being replaced or overtaken.
 * A parameterised suite checks that scroll and panel events emit a state only when their flag
 * changes.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QTest>
#include <memory>

#include "api_manager.h"
#include "cache_manager.h"
#include "card_repository.h"
#include "catalog_bloc.h"
#include "catalog_test_support.h"
#include "search_context_manager.h"
#include "support/json_dom_support.h"

using namespace quendra;
using namespace quendra::catalog_testing;

namespace {

// Maps each recorded state to its class name through CatalogState::kindName, so a whole sequence
// compares as one QStringList and a failure prints the full order.
QStringList kinds(const std::vector<CatalogBloc::StatePtr>& states) {
    QStringList names;
    for (const auto& state : states) names << CatalogState::kindName(state->kind());
    return names;
}

// Collects qdCardId in list order, so a comparison checks both which cards are present and their
// order, e.g. that the first 50 of 100 are the earlier page.
QStringList ids(const QList<CardModel>& cards) {
    QStringList list;
    for (const CardModel& card : cards) list << card.qdCardId;
    return list;
}

using Harness = BlocHarness<CatalogBloc>;

// The backend lives for the whole suite, but store is a member, so every test begins with its own
// fresh search context and cache.
class CatalogBlocTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend = new SampleBackend(); }
    static void TearDownTestSuite() {
        delete backend;
        backend = nullptr;
    }
    static SampleBackend* backend;
    FreshStore store;
};
SampleBackend* CatalogBlocTest::backend = nullptr;

TEST_F(CatalogBlocTest, StartLoadsTheFirstPageIntoTheControllersOwnModel) {
    Harness h(store, backend->baseUrl());
    // The initial state carries a model of its own.
    EXPECT_EQ(h.bloc.state()->kind(), CatalogState::Kind::Loading);
    // Before any event the state's model and the controller's model are two different objects.
    EXPECT_NE(&h.bloc.state()->pageModel(), &h.bloc.pageModel());

    h.bloc.add<CatalogEventInit>();
    ASSERT_TRUE(h.recorder.waitForCount(2));
    EXPECT_EQ(kinds(h.recorder.states), QStringList({"CatalogStateLoading", "CatalogStateLoaded"}));
    const CatalogPageModel& model = h.bloc.pageModel();
    // After Init, the first recorded state already refers to the controller's own model, not the
    // one the initial state carried.
    EXPECT_EQ(&h.recorder.states[0]->pageModel(), &model);
    // Fifty cards make up one page, and hasNextPage being true shows the backend holds more than
    // one page.
    EXPECT_EQ(model.cards.size(), 50);
    EXPECT_FALSE(model.isLoading);
    EXPECT_FALSE(model.hasError);
    EXPECT_TRUE(store.search.hasNextPage());
    EXPECT_EQ(model.getByPosition(3).qdCardId, model.cards[3].qdCardId);
}

TEST_F(CatalogBlocTest, AFailedFirstLoadSetsHasErrorLikeAnyFailedSearch) {
    // unusedPort() gives a port with nothing listening, so the first /search request fails to
    // connect while the URL keeps its usual path.
    Harness h(store, QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(unusedPort()));
    h.bloc.add<CatalogEventInit>();
    ASSERT_TRUE(h.recorder.waitForCount(2));
    EXPECT_EQ(kinds(h.recorder.states), QStringList({"CatalogStateLoading", "CatalogStateError"}));
    EXPECT_FALSE(h.bloc.pageModel().isLoading);
    EXPECT_TRUE(h.bloc.pageModel().hasError);
    // The reason is kept with the state, naming the request that failed.
    EXPECT_TRUE(h.bloc.pageModel().errorReason.contains(QStringLiteral("/search")))
        << h.bloc.pageModel().errorReason.toStdString();
}

TEST_F(CatalogBlocTest, AKeywordSearchesAndStoresTheKeyword) {
    Harness h(store, backend->baseUrl());
    bool loadingWhileSearching = false;
    // The flag is read at the moment Searching is emitted, because by the time waitForCount
    // returns, Loaded has already cleared isLoading.
    QObject::connect(&h.bloc, &BlocBase::stateChanged, &h.bloc, [&] {
        if (h.bloc.state()->kind() == CatalogState::Kind::Searching) {
            loadingWhileSearching = h.bloc.pageModel().isLoading;
        }
    });
    h.bloc.add<CatalogEventSearchKeywordChanged>(QStringLiteral("카페"));
    ASSERT_TRUE(h.recorder.waitForCount(2));
    EXPECT_EQ(kinds(h.recorder.states),
              QStringList({"CatalogStateSearching", "CatalogStateLoaded"}));
    EXPECT_TRUE(loadingWhileSearching);
    EXPECT_EQ(store.search.keyword, QStringLiteral("카페"));
    EXPECT_EQ(h.bloc.pageModel().keyword, QStringLiteral("카페"));
    ASSERT_FALSE(h.bloc.pageModel().cards.isEmpty());
    // Each card of a keyword result must carry at least one keyword hit.
    for (const CardModel& card : h.bloc.pageModel().cards) {
        EXPECT_FALSE(card.keywordHitInfo.inputKeywordHitList.isEmpty())
            << card.qdCardId.toStdString();
    }
}

TEST_F(CatalogBlocTest, AReplacedKeywordsLateAnswerChangesNothing) {
    // Every network answer takes 800 ms; a cached one comes at once.
    SampleBackend slow({QStringLiteral("--fault"), QStringLiteral("delay-800")});
    Harness h(store, slow.baseUrl());
    h.bloc.add<CatalogEventSearchKeywordChanged>(QStringLiteral("카페"));
    ASSERT_TRUE(h.recorder.waitForCount(2));
    const QStringList cafe = ids(h.bloc.pageModel().cards);
    h.recorder.states.clear();

    // "주유" goes to the network; "카페" replaces it and is answered from the cache.
    h.bloc.add<CatalogEventSearchKeywordChanged>(QStringLiteral("주유"));
    // Waits until the "주유" request is on the wire: the first request was the "카페" search, so a
    // count of 2 means the slow answer is really pending when "카페" replaces it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.api.sentRequestCount() == 2; }));
    // The cache key is taken while the context still holds "주유", so the test can later see when
    // that late answer has been written to the cache.
    const QString fuelKey = store.search.getSearchContextModel(false).getCacheKey();
    h.bloc.add<CatalogEventSearchKeywordChanged>(QStringLiteral("카페"));
    // Three states after the clear: Searching for "주유", Searching for "카페", then Loaded from the
    // cache.
    ASSERT_TRUE(h.recorder.waitForCount(3));
    EXPECT_EQ(ids(h.bloc.pageModel().cards), cafe);
    // The replaced answer arrives (it is cached as it is read): no state, and
    // the search context keeps the newest page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !quendra::testing::ordered(store.cache.loadJSON(fuelKey)).empty(); }, 15000));
    EXPECT_EQ(
        kinds(h.recorder.states),
        QStringList({"CatalogStateSearching", "CatalogStateSearching", "CatalogStateLoaded"}));
    EXPECT_EQ(ids(h.bloc.pageModel().cards), cafe);
    EXPECT_EQ(ids(store.search.collectedCards), cafe);
    EXPECT_EQ(ids(store.search.lastSearchResult->cards), cafe);
    EXPECT_EQ(store.search.keyword, QStringLiteral("카페"));
}

TEST_F(CatalogBlocTest, AnOptionIsToggledBeforeSearchingIsEmitted) {
    Harness h(store, backend->baseUrl());
    QStringList selectedAtSearching;
    // Records the selected labels at the moment Searching is emitted, which proves the option was
    // toggled before the state was sent.
    QObject::connect(&h.bloc, &BlocBase::stateChanged, &h.bloc, [&] {
        if (h.bloc.state()->kind() != CatalogState::Kind::Searching) return;
        for (const auto& option : store.search.selectedSearchOptions()) {
            selectedAtSearching << option.label;
        }
    });
    h.bloc.add<CatalogEventSearchOptionChanged>(catalogueOption(QStringLiteral("국민카드")));
    ASSERT_TRUE(h.recorder.waitForCount(2));
    EXPECT_EQ(selectedAtSearching, QStringList({"국민카드"}));
    EXPECT_EQ(kinds(h.recorder.states),
              QStringList({"CatalogStateSearching", "CatalogStateLoaded"}));
    ASSERT_FALSE(h.bloc.pageModel().cards.isEmpty());
    for (const CardModel& card : h.bloc.pageModel().cards) {
        EXPECT_EQ(card.qdCardCompany, QStringLiteral("국민카드"));
    }
    // The same option again deselects it.
    h.bloc.add<CatalogEventSearchOptionChanged>(catalogueOption(QStringLiteral("국민카드")));
    // Four states: Searching and Loaded for the selection, then the same pair for the deselection.
    ASSERT_TRUE(h.recorder.waitForCount(4));
    EXPECT_TRUE(store.search.selectedSearchOptions().isEmpty());
}

TEST_F(CatalogBlocTest, NextPageAppendsToTheEarlierCards) {
    Harness h(store, backend->baseUrl());
    h.bloc.add<CatalogEventInit>();
    ASSERT_TRUE(h.recorder.waitForCount(2));
    const QStringList first = ids(h.bloc.pageModel().cards);
    h.bloc.add<CatalogEventLoadNextPage>();
    // Four states: Loading and Loaded from Init, then LoadingNextPage and NextPageLoaded.
    ASSERT_TRUE(h.recorder.waitForCount(4));
    EXPECT_EQ(kinds(h.recorder.states).mid(2),
              QStringList({"CatalogStateLoadingNextPage", "CatalogStateNextPageLoaded"}));
    const QStringList all = ids(h.bloc.pageModel().cards);
    // Two pages of 50 each give 100 cards.
    ASSERT_EQ(all.size(), 100);
    EXPECT_EQ(all.mid(0, 50), first);
    EXPECT_FALSE(h.bloc.pageModel().hasError);
}

TEST_F(CatalogBlocTest, AnOvertakenNextPageAppendsNothing) {
    // Every network answer takes 800 ms, so the second request overtakes the first.
    SampleBackend slow({QStringLiteral("--fault"), QStringLiteral("delay-800")});
    Harness h(store, slow.baseUrl());
    h.bloc.add<CatalogEventInit>();
    ASSERT_TRUE(h.recorder.waitForCount(2));
    const QStringList first = ids(h.bloc.pageModel().cards);
    h.bloc.add<CatalogEventLoadNextPage>();
    // Waits until the first next-page request has been sent, so the second LoadNextPage finds one
    // already in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.api.sentRequestCount() == 2; }));
    h.bloc.add<CatalogEventLoadNextPage>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return h.bloc.state()->kind() == CatalogState::Kind::NextPageLoaded; }, 15000));
    // Both answers are in: the back-end wrote them, and an answer to a later
    // request of the same client came back after them.
    ASSERT_TRUE(slow.waitForAnswered(QStringLiteral("/proxy/card/search"), 3));
    ASSERT_TRUE(settle(h.api, slow));
    const QStringList all = ids(h.bloc.pageModel().cards);
    ASSERT_EQ(all.size(), 100);
    EXPECT_EQ(all.mid(0, 50), first);
    // A set of 100 distinct ids shows that no page was appended twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 100);
    EXPECT_EQ(ids(store.search.collectedCards), all);
    EXPECT_FALSE(h.bloc.pageModel().isLoadingNextPage);
}

TEST_F(CatalogBlocTest, AFailedNextPageKeepsTheEarlierCardsAndSetsHasError) {
    // A backend of its own, so this test can destroy it without affecting the suite's shared one.
    auto own = std::make_unique<SampleBackend>();
    Harness h(store, own->baseUrl());
    h.bloc.add<CatalogEventInit>();
    ASSERT_TRUE(h.recorder.waitForCount(2));
    const QStringList first = ids(h.bloc.pageModel().cards);
    own.reset();  // the back-end goes away
    h.bloc.add<CatalogEventLoadNextPage>();
    // Four states: the two from Init, then LoadingNextPage and Error.
    ASSERT_TRUE(h.recorder.waitForCount(4));
    EXPECT_EQ(kinds(h.recorder.states).mid(2),
              QStringList({"CatalogStateLoadingNextPage", "CatalogStateError"}));
    EXPECT_EQ(ids(h.bloc.pageModel().cards), first);
    EXPECT_TRUE(h.bloc.pageModel().hasError);
}

TEST_F(CatalogBlocTest, ARetryAfterAnErrorClearsTheFlags) {
    const int port = unusedPort();
    // The port is kept so that a backend started later on it answers at the same URL.
    Harness h(store, QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(port));
    h.bloc.add<CatalogEventSearchKeywordChanged>(QStringLiteral("카페"));
    ASSERT_TRUE(h.recorder.waitForCount(2));
    EXPECT_EQ(h.recorder.states[1]->kind(), CatalogState::Kind::Error);
    EXPECT_TRUE(h.bloc.pageModel().hasError);

    // From here on the same URL answers, so the retry can succeed.
    SampleBackend revived({}, port);
    // The retry reuses the stored keyword "카페", as the keyword check below shows.
    h.bloc.add<CatalogEventRetrySearch>();
    ASSERT_TRUE(h.recorder.waitForCount(4));
    EXPECT_EQ(kinds(h.recorder.states).mid(2),
              QStringList({"CatalogStateSearching", "CatalogStateLoaded"}));
    EXPECT_FALSE(h.bloc.pageModel().hasError);
    EXPECT_TRUE(h.bloc.pageModel().errorReason.isEmpty());
    EXPECT_FALSE(h.bloc.pageModel().isLoading);
    EXPECT_EQ(h.bloc.pageModel().keyword, QStringLiteral("카페"));
    EXPECT_FALSE(h.bloc.pageModel().cards.isEmpty());
}

// Panel and scroll events: states only when a flag changes (the search field's always).
struct FlagCase {
    // Used only in the failure message.
    const char* name;
    // Applied to the controller in order, with no wait between them.
    std::vector<std::function<void(CatalogBloc&)>> events;
    // Kind names of the states expected from the whole sequence, possibly none.
    QStringList expected;
};

class CatalogFlagTest : public ::testing::TestWithParam<FlagCase> {
protected:
    FreshStore store;
};

TEST_P(CatalogFlagTest, EmitsOnlyOnChange) {
    const FlagCase& c = GetParam();
    // A dead port is enough because these events send no request.
    Harness h(store, QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(unusedPort()));
    for (const auto& send : c.events) send(h.bloc);
    // Waits until every queued event has been handled, since an empty expected list cannot be
    // awaited by counting states.
    ASSERT_TRUE(quendra::testing::waitUntilHandled(h.bloc));
    EXPECT_EQ(kinds(h.recorder.states), c.expected) << c.name;
}

auto showGoToTop = [](CatalogBloc& b) { b.add<CatalogEventShowGoToTop>(); };
auto hideGoToTop = [](CatalogBloc& b) { b.add<CatalogEventHideGoToTop>(); };
// Returns an event sender bound to the given flag, so a case can list onTop(false) and
// onTop(true).
auto onTop = [](bool top) {
    return [top](CatalogBloc& b) { b.add<CatalogEventScrollOnTop>(top); };
};
auto showField = [](CatalogBloc& b) { b.add<CatalogEventShowSearchOption>(); };
auto hideField = [](CatalogBloc& b) { b.add<CatalogEventHideSearchOption>(); };

INSTANTIATE_TEST_SUITE_P(
    ScrollAndPanel, CatalogFlagTest,
    ::testing::Values(
        FlagCase{"two show-go-to-top give one state",
                 {showGoToTop, showGoToTop},
                 {"CatalogStateGoToTopAppeared"}},
        FlagCase{"hiding a hidden button gives nothing", {hideGoToTop}, {}},
        FlagCase{"show then hide",
                 {showGoToTop, hideGoToTop, hideGoToTop},
                 {"CatalogStateGoToTopAppeared", "CatalogStateGoToTopDisappeared"}},
        FlagCase{"on top at start gives nothing", {onTop(true)}, {}},
        FlagCase{"leaving and reaching the top",
                 {onTop(false), onTop(false), onTop(true)},
                 {"CatalogStateScrollPositionChanged", "CatalogStateScrollPositionChanged"}},
        FlagCase{"the search field's events always emit",
                 {showField, showField, hideField, hideField},
                 {"CatalogStateSearchOptionAppeared", "CatalogStateSearchOptionAppeared",
                  "CatalogStateSearchOptionDisappeared", "CatalogStateSearchOptionDisappeared"}}),
    [](const ::testing::TestParamInfo<FlagCase>& info) {
        // Names the cases case0, case1 and so on, because the readable names contain spaces and
        // gtest does not accept them as test names.
        return "case" + std::to_string(info.index);
    });

TEST_F(CatalogBlocTest, StatesNameTheirClass) {
    auto model = std::make_shared<CatalogPageModel>();
    // toString gives the form "Instance of '<class name>'".
    EXPECT_EQ(CatalogStateNextPageLoaded(model).toString(),
              QStringLiteral("Instance of 'CatalogStateNextPageLoaded'"));
}

}  // namespace
