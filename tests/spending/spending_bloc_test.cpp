/*
 * Drives SpendingBloc through a scripted repository, whose list and detail requests each test
 * answers or fails by index. The fixture pairs that repository with a category table whose
 * override store writes into a shared string, and a StateRecorder keeps every state the bloc
 * emits. Tests add events, poll with QTest::qWaitFor until a request or state appears, then read
 * the page model of the current state. Expected totals come from the raw sample approvals through
 * rawTotal, leaving out cards whose document was made to fail.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "merchant_category.h"
#include "mycard/my_card_test_data.h"
#include "spending/spending_test_support.h"
#include "spending_bloc.h"
#include "support/scripted_my_card_repository.h"
#include "support/test_support.h"

namespace quendra {
namespace {

// States are compared by their toString text, which is expected to match instanceText of the class
// name.
QString name(const char* className) {
    return instanceText(className);
}

SharedJson documentOf(const QString& id) {
    const QByteArray bytes = testing::sampleDocument(id);
    // The sample bytes are parsed into the form the scripted repository hands back as a card
    // document.
    return SharedJson::parse(bytes.constBegin(), bytes.constEnd());
}

qint64 rawTotal(const QString& month, const QStringList& leaveOut = {}) {
    qint64 total = 0;
    for (const auto& approval : testing::rawApprovalsByMonth().at(month))
        if (!leaveOut.contains(approval.cardId)) total += approval.approved;
    return total;
}

class SpendingBlocTest : public ::testing::Test {
protected:
    std::shared_ptr<testing::ScriptedMyCardRepository> repository =
        std::make_shared<testing::ScriptedMyCardRepository>();
    // Shared between the test and the store lambdas, so a test can read what the table wrote after
    // the bloc has moved a merchant.
    std::shared_ptr<QString> stored = std::make_shared<QString>();
    std::shared_ptr<MerchantCategoryTable> table = std::make_shared<MerchantCategoryTable>(
        MerchantCategoryTable::OverrideStore{[stored = stored] { return *stored; },
                                             [stored = stored](const QString& text) {
                                                 *stored = text;
                                                 return QtFuture::makeReadyFuture();
                                             }});
    // Built after the repository and table it uses; the recorder, declared next, sees every state
    // from the first event on.
    SpendingBloc bloc{repository, table};
    testing::StateRecorder<SpendingBloc> recorder{bloc};

    static QList<MyCardPtr> listOfCards() {
        QList<MyCardPtr> cards;
        for (const QString& id : APIManager::myCardIds()) {
            auto card = MyCardModel::convenient(id);
            // The name is set to the id, so failedCards can be checked by name against card ids.
            card->cardName = id;
            cards << card;
        }
        return cards;
    }

    // Assumes the current state carries a page model; before the first load has finished there may
    // be none to read.
    SpendingPageModelPtr model() const { return bloc.state()->pageModel; }

    template <typename S>
    bool waitFor() {
        return QTest::qWaitFor(
            [&] { return std::dynamic_pointer_cast<const S>(bloc.state()) != nullptr; }, 10000);
    }

    // Loads the list and answers every document; `failing` names cards whose document fails.
    void load(const QStringList& failing = {}) {
        // The counts are taken first, so load also works when earlier requests exist, as in the
        // retry and stale-load tests.
        const std::size_t lists = repository->lists.size();
        const std::size_t details = repository->details.size();
        bloc.add<SpendingEventLoad>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() > lists; }, 5000));
        repository->answerList(lists, listOfCards());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return repository->details.size() == details + 4; }, 5000));
        for (std::size_t i = details; i < details + 4; ++i) {
            const QString id = repository->details[i].first->cardId;
            if (failing.contains(id)) {
                repository->failDetail(i);
            } else {
                repository->answerDetail(i, documentOf(id));
            }
        }
        // Every document is in once the controller leaves its loading state.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !std::dynamic_pointer_cast<const SpendingStateLoading>(bloc.state()); },
            10000));
    }

    // Adds `event`, then a marker event whose state is seen only after it.
    template <typename E, typename... Args>
    void addAndSettle(Args&&... args) {
        bloc.add<E>(std::forward<Args>(args)...);
        const std::size_t before = recorder.states.size();
        // Events are handled in order, so the state this produces proves the earlier event was
        // handled, even one that emitted nothing.
        bloc.add<SpendingEventCardChosen>(model()->cardId);  // re-emits what is shown
        ASSERT_TRUE(recorder.waitForCount(before + 1));
    }
};

TEST_F(SpendingBlocTest, LoadsEveryDocumentAndOpensOnTheLatestMonth) {
    // Before any event the bloc is in its initial state.
    EXPECT_EQ(bloc.state()->toString(), name("SpendingStateInit"));
    load();
    EXPECT_EQ(recorder.names().first(), name("SpendingStateLoading"));
    EXPECT_EQ(recorder.names().last(), name("SpendingStateLoaded"));
    const auto m = model();
    EXPECT_EQ(m->month, QStringLiteral("202609"));
    ASSERT_TRUE(m->spending);
    EXPECT_EQ(m->spending->total, rawTotal("202609"));
    EXPECT_EQ(m->chartMonths.size(), 6u);
    EXPECT_EQ(m->chartMonths.back().month, QStringLiteral("202609"));
    EXPECT_EQ(m->listedApprovals.size(), m->spending->approvals.size());
    EXPECT_TRUE(m->failedCards().isEmpty());
    // From the newest month, stepping older reaches 2026-08 and there is no newer month.
    EXPECT_EQ(m->olderMonth(), QStringLiteral("202608"));
    EXPECT_EQ(m->newerMonth(), QString());
    // Every loading state before it shows the cards still being read.
    for (std::size_t i = 1; i + 1 < recorder.states.size(); ++i)
        EXPECT_EQ(recorder.states[i]->toString(), name("SpendingStateLoading"));
}

// An empty card list ends in the no-cards state without asking for any document.
TEST_F(SpendingBlocTest, NoCards) {
    bloc.add<SpendingEventLoad>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, 5000));
    repository->answerList(0, {});
    ASSERT_TRUE(waitFor<SpendingStateNoCards>());
    EXPECT_TRUE(repository->details.empty());
}

TEST_F(SpendingBlocTest, AFailedListIsAnErrorAndLoadRetries) {
    bloc.add<SpendingEventLoad>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, 5000));
    repository->failList(0);
    ASSERT_TRUE(waitFor<SpendingStateError>());
    // A second load after the error starts over and reaches the loaded state.
    load();
    EXPECT_EQ(bloc.state()->toString(), name("SpendingStateLoaded"));
}

TEST_F(SpendingBlocTest, AFailedDocumentLeavesTheOthersAnalysedUntilItsRetry) {
    load({QStringLiteral("HN_00396_00")});
    ASSERT_EQ(bloc.state()->toString(), name("SpendingStateLoaded"));
    const auto failed = model()->failedCards();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0]->cardName, QStringLiteral("HN_00396_00"));
    // The failed card is left out of the analysis while the other three are analysed.
    EXPECT_EQ(model()->spending->cards.size(), 3u);
    EXPECT_EQ(model()->spending->total, rawTotal("202609", {"HN_00396_00"}));
    ASSERT_EQ(model()->analysis->missingCards().size(), 1u);

    // The retry asks for a fifth document, at index 4, while the three-card analysis stays on
    // screen.
    bloc.add<SpendingEventRetryCard>(failed[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 5; }, 5000));
    // Still the analysis of the three, with the card shown as being read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->loadingCards().size() == 1; }, 5000));
    EXPECT_EQ(bloc.state()->toString(), name("SpendingStateLoaded"));
    EXPECT_EQ(model()->spending->cards.size(), 3u);
    repository->answerDetail(4, documentOf("HN_00396_00"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model()->spending && model()->spending->cards.size() == 4; }, 5000));
    EXPECT_TRUE(model()->failedCards().isEmpty());
    EXPECT_EQ(model()->spending->total, rawTotal("202609"));
}

TEST_F(SpendingBlocTest, EveryDocumentFailingIsAnError) {
    // With every document failing there is nothing to analyse, yet the model still lists all four
    // failed cards.
    load(APIManager::myCardIds());
    EXPECT_EQ(bloc.state()->toString(), name("SpendingStateError"));
    EXPECT_EQ(model()->failedCards().size(), 4);
}

TEST_F(SpendingBlocTest, DocumentsWithoutApprovalsAreNoData) {
    using namespace testdata;
    // A document with one month and no approvals, so the only card read gives no month with data.
    const MyCardJson empty = detailResponse(
        MyCardJson::array({monthlyPerformance(
            "202609",
            MyCardJson::array({performance(stages({{0, "0원"}}), 0, MyCardJson::array())}))}),
        MyCardJson::array({monthlyBenefit("202609", "할인", 0)}));
    bloc.add<SpendingEventLoad>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, 5000));
    repository->answerList(0, listOfCards().mid(0, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 2; }, 5000));
    repository->answerDetail(0, testing::dom(empty));
    repository->failDetail(1);
    // One empty card plus one failed card is no data rather than an error; the failed card is
    // still listed.
    ASSERT_TRUE(waitFor<SpendingStateNoData>());
    EXPECT_EQ(model()->failedCards().size(), 1);
    EXPECT_FALSE(model()->spending);
}

TEST_F(SpendingBlocTest, MonthsAreChosenAndSteppedAmongMonthsWithData) {
    load();
    // Stepping newer from the newest month is ignored; the wait below shows it did not move the
    // month.
    bloc.add<SpendingEventMonthStepped>(SpendingStep::Newer);  // already the newest: nothing
    bloc.add<SpendingEventMonthStepped>(SpendingStep::Older);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->month == QStringLiteral("202608"); }, 5000));
    EXPECT_EQ(model()->spending->total, rawTotal("202608"));
    bloc.add<SpendingEventMonthChosen>(QStringLiteral("202209"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->month == QStringLiteral("202209"); }, 5000));
    EXPECT_EQ(model()->spending->total, rawTotal("202209"));
    EXPECT_EQ(model()->chartMonths.back().month, QStringLiteral("202209"));
    // Stepping newer from 2022-09 reaches 2026-04, the next month with data.
    bloc.add<SpendingEventMonthStepped>(SpendingStep::Newer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->month == QStringLiteral("202604"); }, 5000));
    // A month without data is ignored.
    addAndSettle<SpendingEventMonthChosen>(QStringLiteral("202301"));
    EXPECT_EQ(model()->month, QStringLiteral("202604"));
}

TEST_F(SpendingBlocTest, CategoryOrCardNarrowsTheApprovalsList) {
    load();
    bloc.add<SpendingEventCategoryChosen>(QStringLiteral("마트/편의점"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->category.has_value(); }, 5000));
    ASSERT_FALSE(model()->listedApprovals.empty());
    for (const auto& entry : model()->listedApprovals) EXPECT_EQ(entry.category, "마트/편의점");
    // The month keeps the category.
    bloc.add<SpendingEventMonthStepped>(SpendingStep::Older);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->month == QStringLiteral("202608"); }, 5000));
    for (const auto& entry : model()->listedApprovals) EXPECT_EQ(entry.category, "마트/편의점");
    // A card replaces the category.
    bloc.add<SpendingEventCardChosen>(QStringLiteral("KB_00102_00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->cardId.has_value(); }, 5000));
    EXPECT_FALSE(model()->category);
    for (const auto& entry : model()->listedApprovals)
        EXPECT_EQ(entry.card->cardId, QStringLiteral("KB_00102_00"));
    // Clearing the card lists the month's approvals again.
    bloc.add<SpendingEventCardChosen>(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model()->cardId; }, 5000));
    EXPECT_EQ(model()->listedApprovals.size(), model()->spending->approvals.size());
    // An unknown category is ignored.
    addAndSettle<SpendingEventCategoryChosen>(QStringLiteral("없는 분류"));
    EXPECT_FALSE(model()->category);
}

TEST_F(SpendingBlocTest, MovingAMerchantStoresTheChoiceAndRecomputes) {
    load();
    bloc.add<SpendingEventCategoryChosen>(QStringLiteral("통신"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->category.has_value(); }, 5000));
    const std::size_t before = model()->listedApprovals.size();
    std::size_t netflix = 0;
    for (const auto& entry : model()->spending->approvals)
        netflix += entry.approval->merchantName == QStringLiteral("넷플릭스");
    ASSERT_GT(netflix, 0u);
    bloc.add<SpendingEventMerchantCategoryChanged>(QStringLiteral("넷플릭스"),
                                                   QStringLiteral("통신"));
    // The 넷플릭스 approvals join the "통신" list, which grows by their count.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model()->listedApprovals.size() == before + netflix; }, 5000));
    // The override was written through the store into the shared string.
    EXPECT_TRUE(stored->contains(QStringLiteral("넷플릭스")));
    EXPECT_EQ(table->categoryOf(QStringLiteral("넷플릭스")), QStringLiteral("통신"));
    // An unknown category changes nothing.
    addAndSettle<SpendingEventMerchantCategoryChanged>(QStringLiteral("쿠팡"),
                                                       QStringLiteral("없음"));
    EXPECT_FALSE(stored->contains(QStringLiteral("쿠팡")));
}

TEST_F(SpendingBlocTest, AChoiceTheStoreCouldNotWriteIsTakenBack) {
    auto failingTable =
        std::make_shared<MerchantCategoryTable>(MerchantCategoryTable::OverrideStore{
            [] { return QString(); },
            [](const QString&) {
                // Every write fails, which makes the bloc take the change back.
                return QtFuture::makeExceptionalFuture(
                    std::make_exception_ptr(std::runtime_error("disk full")));
            }});
    SpendingBloc failing{repository, failingTable};
    failing.add<SpendingEventLoad>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, 5000));
    repository->answerList(0, listOfCards());
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->details.size() == 4; }, 5000));
    for (std::size_t i = 0; i < 4; ++i)
        repository->answerDetail(i, documentOf(repository->details[i].first->cardId));
    const auto loaded = [&] {
        return std::dynamic_pointer_cast<const SpendingStateLoaded>(failing.state());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded() != nullptr; }, 10000));
    const auto categoryOfNetflix = [](const SpendingBloc::StatePtr& state) {
        const auto shown = std::dynamic_pointer_cast<const SpendingStateLoaded>(state);
        if (!shown) return QString();
        for (const auto& entry : shown->pageModel->spending->approvals) {
            if (entry.approval->merchantName == QStringLiteral("넷플릭스")) return entry.category;
        }
        return QString();
    };
    ASSERT_EQ(categoryOfNetflix(failing.state()), QStringLiteral("영화/문화"));
    // Recording starts only now, so the first two states recorded are the ones caused by the
    // change.
    testing::StateRecorder<SpendingBloc> states(failing);
    failing.add<SpendingEventMerchantCategoryChanged>(QStringLiteral("넷플릭스"),
                                                      QStringLiteral("통신"));
    // Shown at once, then taken back when the write fails.
    ASSERT_TRUE(states.waitForCount(2));
    // The change is shown before the write finishes, then the next state puts 넷플릭스 back under
    // "영화/문화".
    EXPECT_EQ(categoryOfNetflix(states.states[0]), QStringLiteral("통신"));
    EXPECT_EQ(categoryOfNetflix(states.states[1]), QStringLiteral("영화/문화"));
    // No override is left in the table once the write has failed.
    EXPECT_FALSE(failingTable->overrideOf(QStringLiteral("넷플릭스")));
}

TEST_F(SpendingBlocTest, AnEarlierLoadsAnswersAreDropped) {
    bloc.add<SpendingEventLoad>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->lists.size() == 1; }, 5000));
    // A second load starts while the first list is still unanswered; load answers list 1, its own
    // request.
    load();
    const auto shown = model();
    // The first list is answered late with a single card; its answer must be dropped.
    repository->answerList(0, listOfCards().mid(0, 1));
    // The first list's card never asks for its document.
    bloc.add<SpendingEventCardChosen>(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model() != shown; }, 5000));
    // Only the four documents of the second load were ever asked for.
    EXPECT_EQ(repository->details.size(), 4u);
    EXPECT_EQ(model()->cards.size(), 4);
    EXPECT_EQ(bloc.state()->toString(), name("SpendingStateLoaded"));
}

}  // namespace
}  // namespace quendra
