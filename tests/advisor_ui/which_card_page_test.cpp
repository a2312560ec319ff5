/*
 * Drives the which-card page over a bloc whose loader makes a new, started promise on each call,
 * so each test answers or fails the read by finishing `promise` itself. Once the page has loaded,
 * text typed into the shop field through input-method events, a frequent-shop row or the retry
 * link leads the page to rank the fixture cards. The tests read that ranking back from labels
 * found by object name. Waits poll the page's view or its choices panel, because the ranking
 * appears asynchronously.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QTest>

#include "advisor/which_card_fixtures.h"
#include "support/app_environment.h"
#include "which_card_page.h"

namespace quendra {
namespace {

using namespace testing::which_card;
using View = WhichCardPage::View;

// Collects the text of every label anywhere below parent with that object name, in the order
// findChildren finds them. A null parent, as when no choices panel exists yet, gives an empty
// list, so comparisons fail instead of dereferencing null.
QStringList texts(const QWidget* parent, const char* name) {
    QStringList found;
    if (!parent) return found;
    for (const QLabel* label : parent->findChildren<QLabel*>(QString::fromUtf8(name)))
        found << label->text();
    return found;
}

class WhichCardPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = new WhichCardPage(bloc, env.screens());
        env.showWindow(page);
        env.settle();
    }

    // Answers with three cards and three payments, two of them at one branch, then completes the
    // promise and waits up to five seconds for the Loaded view. The loader must already have made
    // the current promise.
    void answer() {
        WhichCardData data;
        data.cards = {cappedCard(), stageCard(), cafeCard()};
        data.history = {paid("스타벅스 역삼점", 4'500), paid("스타벅스 역삼점", 6'000),
                        paid("이마트 성수점", 80'000)};
        promise->addResult(data);
        promise->finish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Loaded; }, 5000));
    }

    // Korean typed through an input method: each step a preedit and what it commits.
    void compose(QLineEdit* field,
                 std::initializer_list<std::pair<const char*, const char*>> steps) {
        field->setFocus();
        // Only the commit parts become the field's text; the preedit is the syllable still being
        // composed. Traced here, the commits 스, 타, 벅 and 스 join to 스타벅스.
        for (const auto& [preedit, commit] : steps) {
            QInputMethodEvent event(QString::fromUtf8(preedit), {});
            event.setCommitString(QString::fromUtf8(commit));
            QApplication::sendEvent(field, &event);
        }
    }

    testing::AppEnvironment env;
    // Null until the bloc first loads, then replaced on every load.
    std::shared_ptr<QPromise<WhichCardData>> promise;
    // Each load, the first one and each retry, replaces promise with a fresh started one and
    // returns its future. The retry test tells a new load from the old one by the changed pointer.
    WhichCardBloc bloc{[this] {
                           promise = std::make_shared<QPromise<WhichCardData>>();
                           promise->start();
                           return promise->future();
                       },
                       testing::fixtureClassOf, [] { return AdvisorConversions{}; }};
    QPointer<WhichCardPage> page;
};

TEST_F(WhichCardPageTest, RanksTheCardsForTheShopTypedInKorean) {
    EXPECT_EQ(page->view(), View::Loading);
    ASSERT_TRUE(promise);
    answer();
    EXPECT_FALSE(page->choices()) << "nothing typed yet";
    ASSERT_TRUE(page->frequentPanel());
    ASSERT_TRUE(page->planPanel());

    compose(page->shopField(), {{"ㅅ", ""},
                                {"스", ""},
                                {"ㅌ", "스"},
                                {"타", ""},
                                {"ㅂ", "타"},
                                {"버", ""},
                                {"벅", ""},
                                {"ㅅ", "벅"},
                                {"스", ""},
                                {"", "스"}});
    EXPECT_EQ(page->shopField()->text(), QStringLiteral("스타벅스"));
    // The ranking arrives asynchronously after the last commit, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(page->choices()); }, 5000));
    // The usual amount at the brand's branches: the lower middle of 4,500 and 6,000.
    EXPECT_EQ(texts(page->choices(), "ChoicesTitle"),
              QStringList({"스타벅스 · 4,500원 (평소 금액) · 카페"}));
    EXPECT_EQ(texts(page->choices(), "ChoiceName"),
              QStringList({"1. 카페카드", "2. 구간카드", "3. 한도카드"}));
    // The 450 is 10% of the 4,500 usual amount, the rate the cafe card's reason text names.
    EXPECT_EQ(texts(page->choices(), "ChoiceValue"), QStringList({"+450원", "+45원", "0원"}));
    EXPECT_EQ(texts(page->choices(), "ChoiceReason"),
              QStringList({"카페 10% 할인 450원 · 남은 한도 2,550원",
                           "구간별 최대 2% 적립 45원 · 결제 후 다음 구간까지 15,500원",
                           "카페 20% 할인 한도를 다 썼어요"}));
    // The completion offers the user's branches of what is typed.
    QAbstractItemModel* offered = page->completer()->completionModel();
    QStringList completions;
    // Reads every row of the completer's filtered model; the user's branch that matches the typed
    // prefix must be among them.
    for (int row = 0; row < offered->rowCount(); ++row)
        completions << offered->index(row, 0).data().toString();
    EXPECT_TRUE(completions.contains("스타벅스 역삼점")) << completions.join(", ").toStdString();

    // An amount that reaches the stage card's 2% puts it first.
    compose(page->amountField(), {{"", "3"}, {"", "0"}, {"", "0"}, {"", "0"}, {"", "0"}});
    // Five commits give 30000. The new amount reorders the ranking, so the test polls until the
    // stage card leads.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return texts(page->choices(), "ChoiceName").value(0) == "1. 구간카드"; }, 5000));
    EXPECT_TRUE(texts(page->choices(), "ChoiceReason")
                    .value(0)
                    .endsWith(QStringLiteral("이 결제로 2구간 도달 (이번 달 혜택 +5,100원)")));

    // An amount it cannot read: said under the field, no ranking.
    page->amountField()->setText(QStringLiteral("많이"));
    // A text that is not a number shows the bloc's unreadable-amount message and removes the
    // ranking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->amountError()->isVisibleTo(page); }, 5000));
    EXPECT_EQ(page->amountError()->text(), WhichCardBloc::kAmountUnreadable);
    EXPECT_FALSE(page->choices());
}

TEST_F(WhichCardPageTest, AFrequentShopFillsTheField) {
    answer();
    const auto rows = page->frequentPanel()->findChildren<QWidget*>(QStringLiteral("FrequentShop"));
    // Two rows, because the history names two distinct shops; the branch paid twice is expected
    // first.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first()->accessibleName(), QStringLiteral("스타벅스 역삼점"));
    // A click on the row puts its name in the field as typing would, and the ranking follows.
    QTest::mouseClick(rows.first(), Qt::LeftButton);
    EXPECT_EQ(page->shopField()->text(), QStringLiteral("스타벅스 역삼점"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(page->choices()); }, 5000));
    EXPECT_EQ(texts(page->choices(), "ChoiceName").value(0), QStringLiteral("1. 카페카드"));
}

TEST_F(WhichCardPageTest, AFailedReadOffersARetry) {
    // Failing the first read's promise moves the page to its Error view.
    promise->setException(std::make_exception_ptr(std::runtime_error("down")));
    promise->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->view() == View::Error; }, 5000));
    QWidget* retry = page->findChild<QWidget*>(QStringLiteral("RetryLink"));
    ASSERT_TRUE(retry);
    // The old pointer is kept so the wait below can see the loader run again and replace it.
    const auto first = promise;
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return promise != first; }, 5000));
    // answer() completes the new promise, and the page loads as it would after a first success.
    answer();
    EXPECT_EQ(page->view(), View::Loaded);
}

}  // namespace
}  // namespace quendra
