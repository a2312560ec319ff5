/*
 * Tests CardRankingBloc, which loads the issuable catalogue page by page, ranks every card by its
 * monthly figure for a spending profile, and publishes states. SnapshotRecorder copies the shared
 * page model each time a state arrives, so a test can inspect the whole sequence afterwards. Each
 * test runs against a sample back-end process, with a cache over a temporary store. The tests
 * cover loading progress and final order, a page that fails before retry, and conversion or
 * profile changes that are priced again without another load.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QTcpServer>
#include <QTest>

#include "advisor/advisor_test_support.h"
#include "api_manager.h"
#include "cache_manager.h"
#include "card_ranking_bloc.h"
#include "card_repository.h"
#include "search_context_manager.h"
#include "support/sample_backend_process.h"
#include "support/test_support.h"

namespace quendra {
namespace {

using testing::SampleBackendProcess;
using testing::settingsFor;
using testing::StoreEnvironment;

// The catalogue search lists the cards that can still be applied for.
int issuableSampleCards() {
    // Counts catalogue entries whose issuable_flag is "1". That count is both the expected number
    // of ranked cards and the catalogue total reported while loading.
    int count = 0;
    for (const Json& card : testing::sampleCatalogue()) {
        if (card.value("issuable_flag", "") == "1") ++count;
    }
    return count;
}

// What the page model held when each state was delivered (the model is
// shared by all states, so it is copied as it goes).
struct Snapshot {
    CardRankingState::Kind kind;
    int loadedCards;
    qint64 totalCards;
    size_t ranked;
    bool hasError;
};

class SnapshotRecorder {
public:
    explicit SnapshotRecorder(CardRankingBloc& bloc) {
        // The recorder's own QObject is the connection's context, so the connection ends with the
        // recorder and the lambda can't run after `this` is gone.
        QObject::connect(&bloc, &BlocBase::stateChanged, &context_, [this, &bloc] {
            const auto& model = bloc.state()->pageModel();
            snapshots.push_back({bloc.state()->kind(), model.loadedCardCount, model.totalCardCount,
                                 model.ranking.size(), model.hasError});
        });
    }
    // Only snapshots from index `after` onward count, so a test can wait for a second Loaded after
    // an earlier one. It returns false after 30 s.
    bool waitFor(CardRankingState::Kind kind, size_t after = 0) {
        return QTest::qWaitFor(
            [&] {
                for (size_t i = after; i < snapshots.size(); ++i) {
                    if (snapshots[i].kind == kind) return true;
                }
                return false;
            },
            30000);
    }
    std::vector<Snapshot> snapshots;

private:
    QObject context_;
};

// Port 0 lets the system pick a free port. The server closes when this returns, so nothing listens
// there until a back-end is started on it.
int unusedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// One month of three purchases: 170,000 + 12,000 + 500,000 = 682,000.
SpendingProfile fixtureProfile() {
    return SpendingProfile::fromCards({testing::userCard({{"202609",
                                                           {{"1", "GS칼텍스 삼성로주유소", 170'000},
                                                            {"2", "스타벅스 강남R점", 12'000},
                                                            {"3", "다이소 역삼점", 500'000}}}})},
                                      testing::fixtureClassOf);
}

class CardRankingBlocTest : public ::testing::Test {
protected:
    StoreEnvironment store;
    // The cache sits on the store's boxes, so pages cached through one APIManager answer another
    // one in the same test.
    CacheManager cache{store.boxes};
};

TEST_F(CardRankingBlocTest, RanksTheWholeCatalogueOnlyOnceEveryPageHasArrived) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl()), cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(store.boxes));
    SnapshotRecorder recorder(bloc);
    bloc.add<CardRankingEventStarted>(fixtureProfile());
    ASSERT_TRUE(recorder.waitFor(CardRankingState::Kind::Loaded));

    // A loading state before the first page, then one per page of 50.
    std::vector<int> progress;
    for (const Snapshot& snapshot : recorder.snapshots) {
        if (snapshot.kind != CardRankingState::Kind::Loading) continue;
        progress.push_back(snapshot.loadedCards);
        EXPECT_EQ(snapshot.ranked, 0u) << "a ranking while pages are still coming";
    }
    const int expected = issuableSampleCards();
    // Expected progress is 0, then every multiple of 50 below the total, then the total. For 120
    // cards that is 0, 50, 100, 120. For 100 cards it is 0, 50, 100.
    std::vector<int> pages = {0};
    for (int cards = 50; cards < expected; cards += 50) pages.push_back(cards);
    pages.push_back(expected);
    EXPECT_EQ(progress, pages);
    // The second snapshot, the one after the first page, already carries the catalogue total.
    EXPECT_EQ(recorder.snapshots[1].totalCards, expected);
    ASSERT_EQ(recorder.snapshots.back().kind, CardRankingState::Kind::Loaded);

    const CardRankingPageModel& model = bloc.pageModel();
    ASSERT_TRUE(model.isComplete());
    ASSERT_EQ(model.ranking.size(), size_t(expected));
    QSet<QString> ids;
    for (const CardEstimate& estimate : model.ranking) ids.insert(estimate.card.qdCardId);
    EXPECT_EQ(ids.size(), expected);
    // Figures fall or stay equal down the list, ties go by name, and every card without a figure
    // comes after all cards with one.
    for (size_t i = 1; i < model.ranking.size(); ++i) {
        const CardEstimate& before = model.ranking[i - 1];
        const CardEstimate& after = model.ranking[i];
        if (!after.hasFigure()) continue;
        ASSERT_TRUE(before.hasFigure());
        ASSERT_GE(before.figure, after.figure) << i;
        if (before.figure == after.figure) {
            ASSERT_LE(before.card.qdCardName, after.card.qdCardName) << i;
        }
    }
    // 682,000 won a month: 주유 리터당 60원 at 170,000 won is 6,000 won on such a card.
    const auto litre = std::find_if(model.ranking.begin(), model.ranking.end(), [](const auto& e) {
        return e.card.qdCardId == QStringLiteral("KB_00282_00");
    });
    ASSERT_NE(litre, model.ranking.end());
    EXPECT_EQ(litre->breakdown[0].monthlyAmount, 6'000);
}

TEST_F(CardRankingBlocTest, AFailedPageShowsAnErrorNotAPartialRankingAndRetryCompletes) {
    // The port is chosen before anything listens on it, so the bloc's origin refuses connections
    // until the back-end is started there.
    const int port = unusedPort();
    {
        // The first two pages are in the cache; the third needs the back-end.
        SampleBackendProcess earlier;
        // A separate back-end fills the shared cache with the first two pages. It stops at the end
        // of this block.
        APIManager api(settingsFor(earlier.baseUrl()), cache);
        SearchContextManager context;
        CardRepository repository(api, context);
        ASSERT_TRUE(testing::await(repository.search(context.getSearchContextModel(false))).value);
        ASSERT_TRUE(testing::await(repository.loadNextPage()).value);
    }
    APIManager api(settingsFor(QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(port)), cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(store.boxes));
    SnapshotRecorder recorder(bloc);
    bloc.add<CardRankingEventStarted>(fixtureProfile());
    ASSERT_TRUE(recorder.waitFor(CardRankingState::Kind::Error));

    const Snapshot& error = recorder.snapshots.back();
    EXPECT_EQ(error.kind, CardRankingState::Kind::Error);
    EXPECT_EQ(error.loadedCards, 100);  // the two cached pages arrived
    EXPECT_EQ(error.ranked, 0u);
    EXPECT_FALSE(bloc.pageModel().isComplete());
    // The pages that did arrive are not exposed as a catalogue while it is incomplete.
    EXPECT_TRUE(bloc.pageModel().catalogue.isEmpty());
    EXPECT_EQ(bloc.pageModel().errorMessage, CardRankingBloc::kFetchFailedMessage);
    // No Loaded state appears at any point, so no partial ranking is ever shown.
    for (const Snapshot& snapshot : recorder.snapshots)
        EXPECT_NE(snapshot.kind, CardRankingState::Kind::Loaded);

    // Starting a back-end on the refused port lets the retry finish the load.
    SampleBackendProcess backend({}, port);
    // Counting first makes the wait ignore states recorded before the retry.
    const size_t before = recorder.snapshots.size();
    bloc.add<CardRankingEventRetry>();
    ASSERT_TRUE(recorder.waitFor(CardRankingState::Kind::Loaded, before));
    EXPECT_FALSE(bloc.pageModel().hasError);
    EXPECT_EQ(bloc.pageModel().ranking.size(), size_t(issuableSampleCards()));
}

TEST_F(CardRankingBlocTest, ChangedConversionsArePricedAtOnceAndStored) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl()), cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(store.boxes));
    SnapshotRecorder recorder(bloc);
    bloc.add<CardRankingEventStarted>(fixtureProfile());
    ASSERT_TRUE(recorder.waitFor(CardRankingState::Kind::Loaded));

    const size_t before = recorder.snapshots.size();
    bloc.add<CardRankingEventConversionsChanged>(AdvisorConversions{2'000, 1, 15});
    ASSERT_TRUE(recorder.waitFor(CardRankingState::Kind::Loaded, before));
    // Priced again from the catalogue already here: no loading state between.
    EXPECT_EQ(recorder.snapshots.size(), before + 1);
    const auto& ranking = bloc.pageModel().ranking;
    const auto litre = std::find_if(ranking.begin(), ranking.end(), [](const auto& e) {
        return e.card.qdCardId == QStringLiteral("KB_00282_00");
    });
    ASSERT_NE(litre, ranking.end());
    // 170,000 × 60 ÷ 2,000.
    EXPECT_EQ(litre->breakdown[0].monthlyAmount, 5'100);
    // The conversions are written to the store without a synchronous wait, so the test polls for
    // them.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return AdvisorConversionSettings(store.boxes).read() == AdvisorConversions{2'000, 1, 15};
    }));
}

TEST_F(CardRankingBlocTest, AMerchantMovedToAnotherCategoryIsRankedAgainAtOnce) {
    SampleBackendProcess backend;
    APIManager api(settingsFor(backend.baseUrl()), cache);
    CardRankingBloc bloc(api, AdvisorConversionSettings(store.boxes));
    SnapshotRecorder recorder(bloc);
    bloc.add<CardRankingEventStarted>(fixtureProfile());
    ASSERT_TRUE(recorder.waitFor(CardRankingState::Kind::Loaded));
    // Returns -1 for a card that isn't ranked, which fails both comparisons below.
    const auto figureOf = [&bloc](const QString& id) {
        for (const CardEstimate& estimate : bloc.pageModel().ranking) {
            if (estimate.card.qdCardId == id) return estimate.breakdown[0].monthlyAmount;
        }
        return qint64(-1);
    };
    // "주유 5% 할인, 건당 최대 5천원, 월 최대 1만원": 170,000 at one filling station.
    const QString fuelCard = QStringLiteral("NH_00247_00");
    const qint64 before = figureOf(fuelCard);

    // The user moves 다이소 역삼점 (500,000) to 주유 on the expenses tab.
    const SpendingProfile moved =
        SpendingProfile::fromCards({testing::userCard({{"202609",
                                                        {{"1", "GS칼텍스 삼성로주유소", 170'000},
                                                         {"2", "스타벅스 강남R점", 12'000},
                                                         {"3", "다이소 역삼점", 500'000}}}})},
                                   [](const QString& merchant) {
                                       return merchant.startsWith(QStringLiteral("다이소"))
                                                  ? MerchantClass{QString(), QStringLiteral("주유")}
                                                  : testing::fixtureClassOf(merchant);
                                   });
    const size_t snapshots = recorder.snapshots.size();
    bloc.add<CardRankingEventProfileChanged>(moved);
    ASSERT_TRUE(recorder.waitFor(CardRankingState::Kind::Loaded, snapshots));
    // Ranked from the catalogue already here: no loading state between.
    EXPECT_EQ(recorder.snapshots.size(), snapshots + 1);
    // Before the move, 5% of the single 170,000 purchase is 8,500, held to 5,000 for one payment.
    // After it, the 500,000 adds another 5,000, which reaches the 10,000 monthly cap.
    EXPECT_EQ(before, 5'000);
    EXPECT_EQ(figureOf(fuelCard), 10'000);
}

}  // namespace
}  // namespace quendra
