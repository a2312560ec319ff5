/*
 * Drives CardDetailBloc through BlocHarness, which records every state it emits, against a sample
 * back end, a slowed one, or a base URL on an unused port. The tests pin down the state sequence
 * for a found card, an error ending for an unknown id or an unreachable back end, the dropping of
 * an answer to a superseded selection, and Init emitting Initialized again. Each test gets its own
 * FreshStore, whose cache is shared by all harnesses within that test.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "api_manager.h"
#include "cache_manager.h"
#include "card_detail_bloc.h"
#include "card_repository.h"
#include "catalog_test_support.h"
#include "support/json_dom_support.h"

using namespace quendra;
using namespace quendra::catalog_testing;

namespace {

// An id that the sample back end can answer, as the found-card test shows.
const QString kCardA = QStringLiteral("KB_00100_00");

using DetailHarness = BlocHarness<CardDetailBloc>;

class CardDetailBlocTest : public ::testing::Test {
protected:
    FreshStore store;
};

TEST_F(CardDetailBlocTest, AFoundCardGivesTheFourStatesInOrder) {
    SampleBackend backend;
    DetailHarness h(store, backend.baseUrl());
    h.bloc.add<CardDetailEventCardSelected>(kCardA);
    ASSERT_TRUE(h.recorder.waitForCount(4));
    EXPECT_EQ(h.recorder.names(), QStringList({instance("CardDetailStateInitialized"),
                                               instance("CardDetailStateInitialized"),
                                               instance("CardDetailStateDataLoaded"),
                                               instance("CardDetailStateDataLoadedFromDeepLink")}));
    // The fourth state is the deep-link one, and the cast to DataLoaded must succeed on it.
    const auto* loaded = dynamic_cast<const CardDetailStateDataLoaded*>(h.recorder.states[3].get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->card.qdCardId, kCardA);
    // toJson writes the id under the snake_case key qd_card_id.
    EXPECT_EQ(loaded->toJson()["card"]["qd_card_id"], kCardA.toStdString());
}

// A live back end asked for a missing id and a base URL on an unused port must both end in the
// same Error state with the message "error".
TEST_F(CardDetailBlocTest, AnUnknownIdOrADeadBackEndEndsInError) {
    SampleBackend backend;
    for (const QString& base :
         {backend.baseUrl(), QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(unusedPort())}) {
        DetailHarness h(store, base);
        h.bloc.add<CardDetailEventCardSelected>(QStringLiteral("NO_SUCH_CARD"));
        ASSERT_TRUE(h.recorder.waitForCount(2));
        // The error ends the only request; every event is handled.
        ASSERT_TRUE(quendra::testing::waitUntilHandled(h.bloc));
        EXPECT_EQ(h.recorder.names(), QStringList({instance("CardDetailStateInitialized"),
                                                   instance("CardDetailStateError")}));
        const auto* error = dynamic_cast<const CardDetailStateError*>(h.bloc.state().get());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->message, QStringLiteral("error"));
        EXPECT_EQ(error->toJson()["message"], "error");
    }
}

// Each answer from this back end is delayed by 800 ms. B is loaded once, so it is cached and the
// later request for B does not wait. A is then requested, and the test waits until two requests
// have been sent so that A is in flight when B is selected again.
TEST_F(CardDetailBlocTest, OnlyTheLatestSelectionReachesTheScreen) {
    SampleBackend slow({QStringLiteral("--fault"), QStringLiteral("delay-800")});
    DetailHarness h(store, slow.baseUrl());
    const QString cardB = QStringLiteral("KB_00107_00");
    // B is fetched once so that its next answer comes from the cache at once.
    h.bloc.add<CardDetailEventCardSelected>(cardB);
    ASSERT_TRUE(h.recorder.waitForCount(4));
    // Clearing the recorder makes the following counts start from the second selection.
    h.recorder.states.clear();

    h.bloc.add<CardDetailEventCardSelected>(kCardA);  // slow
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.api.sentRequestCount() == 2; }));
    h.bloc.add<CardDetailEventCardSelected>(cardB);  // fast
    ASSERT_TRUE(h.recorder.waitForCount(5));
    // A's answer arrives (it is cached as it is read) and is dropped.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !quendra::testing::ordered(store.cache.loadJSON(kCardA)).empty(); }, 15000));
    // Still five states after A's answer reached the cache, so that answer emitted nothing.
    ASSERT_EQ(h.recorder.states.size(), 5u);
    const auto* last = dynamic_cast<const CardDetailStateDataLoaded*>(h.bloc.state().get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->card.qdCardId, cardB);
}

// No request is made, and each Init gives exactly one Initialized state.
TEST_F(CardDetailBlocTest, InitEmitsInitializedAgain) {
    DetailHarness h(store, QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(unusedPort()));
    h.bloc.add<CardDetailEventInit>();
    h.bloc.add<CardDetailEventInit>();
    ASSERT_TRUE(h.recorder.waitForCount(2));
    EXPECT_EQ(h.recorder.names(), QStringList({instance("CardDetailStateInitialized"),
                                               instance("CardDetailStateInitialized")}));
}

}  // namespace
