/*
 * Drives MyCardPage through a scripted repository. Each test shows the page, alone or inside the
 * home shell, answers or fails the list and detail requests by hand, and checks the panel mode,
 * the built list items, their summary rows and the month header. SetUp replaces the detail route
 * with a builder that records each pushed card, so taps can be checked without a real detail page.
 * answerList needs a list request to exist already. On a first showing it also answers pending
 * detail requests until the page leaves Progress, because the month is chosen only after every
 * card's document has come back.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "card_image.h"
#include "home_shell.h"
#include "home_tabs.h"
#include "my_card_list_item.h"
#include "my_card_page.h"
#include "my_card_ui_fixture.h"
#include "title_bar.h"
#include "year_month_picker.h"

namespace quendra {
namespace {

using testing::listCard;
using testing::MyCardUiEnvironment;
using testing::sampleDocument;
using Mode = MyCardPage::ListMode;

// Three list cards with distinct ids and names and the default masked number.
QList<MyCardPtr> threeCards() {
    return {listCard("c1", "첫째 카드"), listCard("c2", "둘째 카드"), listCard("c3", "셋째 카드")};
}

// The texts of a summary's label rows: label, then value, "loading" or "retry".
QStringList rowTexts(const QWidget* summary) {
    // Later checks overwrite earlier ones, so a row holding a retry link reads "retry" even if it
    // also has a value label; "?" stays only when none of the three is found in the row.
    QStringList rows;
    // findChildren searches the whole subtree, so rows nested anywhere under the summary are
    // found, each keyed by its RowLabel's parent.
    for (const QLabel* label : summary->findChildren<QLabel*>("RowLabel")) {
        const QWidget* row = label->parentWidget();
        QString value = QStringLiteral("?");
        if (const auto* text = row->findChild<QLabel*>("RowValue")) value = text->text();
        if (row->findChild<QLabel*>("RowLoading")) value = QStringLiteral("loading");
        if (row->findChild<TapArea*>("RetryLink")) value = QStringLiteral("retry");
        rows << label->text() + QStringLiteral("=") + value;
    }
    return rows;
}

class MyCardPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs when the page navigates to a card's detail: it keeps the card for later checks and
        // returns an empty widget so the navigator has a page to push; any_cast throws if the
        // argument is not a MyCardPtr.
        env.routes.setMyCardDetailPageBuilder([this](const std::any& argument) {
            pushedCards.push_back(std::any_cast<MyCardPtr>(argument));
            return new QWidget;
        });
    }

    // The page alone in a window of this size; the first showing loads the list.
    MyCardPage* showPage(QSize size = QSize(800, 2000)) {
        // page is a QPointer, so it reads null if the window deletes the page.
        page = new MyCardPage(env.bloc(), env.screens());
        env.showWindow(page, size);
        env.settle();
        return page;
    }
    // Answers the latest list request and lets the page draw the result. The
    // first showing reads every card's document before it picks the month:
    // those come back as the cards are (no month of data).
    void answerList(const QList<MyCardPtr>& cards) {
        // An ASSERT inside this void helper returns from the helper only, and the calling test
        // carries on.
        ASSERT_TRUE(env.waitForListRequests(1));
        // Answers the newest list request, at index size minus one, so it also works after month
        // changes.
        env.repository->answerList(env.repository->lists.size() - 1, cards);
        // Polls until the page leaves Progress. On a later month change the page reaches Cards as
        // soon as the list is answered, before any detail is answered, so those rows stay
        // "loading" for the test to drive. On a first showing each poll answers unfinished details
        // without a document.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (page->listMode() != Mode::Progress) return true;
                for (std::size_t i = 0; i < env.repository->details.size(); ++i) {
                    if (!env.repository->details[i].second->future().isFinished())
                        env.repository->answerDetail(i);
                }
                return false;
            },
            5000));
        // Lets the layout and painting caused by the answer run before the caller checks widgets.
        env.settle();
    }
    // Shows `month` of 2022 with these cards, whose details then load row by row.
    void changeMonth(const QString& month, const QList<MyCardPtr>& cards) {
        // Counted before the event, so the wait below targets the request this change makes.
        const std::size_t lists = env.repository->lists.size();
        env.bloc().add<MyCardEventMonthChanged>(QStringLiteral("2022"), month);
        ASSERT_TRUE(env.waitForListRequests(lists + 1));
        answerList(cards);
    }

    MyCardUiEnvironment env;
    QPointer<MyCardPage> page;
    std::vector<MyCardPtr> pushedCards;
};

// A document whose months are those of sampleDocument() moved to 2026.
MyCardJson documentOf2026() {
    // Works on the dumped text: each match is replaced and the search resumes after the inserted
    // text, so "202209" becomes "202609" and the approval time "20220905120000" becomes
    // "20260905120000" too.
    std::string text = sampleDocument().dump();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"2022", "2026"}}) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return MyCardJson::parse(text);
}

// The tab opens on the newest month that any card has data for (not a fixed
// one), the picker agrees, and the user's pick wins afterwards.
TEST_F(MyCardPageTest, FirstShowingOpensOnTheNewestMonthWithData) {
    // The picker reads today's date through this clock; fixing it keeps the picker's entries the
    // same on every run.
    YearMonthPicker::setClock([] { return QDate(2026, 12, 17); });
    showPage();
    ASSERT_TRUE(env.waitForListRequests(1));
    env.settle();
    EXPECT_EQ(page->listMode(), Mode::Progress);
    // Before the list is answered no month is chosen, so the header stays empty.
    EXPECT_EQ(page->monthLabel()->text(), QString()) << "no month before one is known";
    const auto cards = threeCards();
    // Answered directly rather than through answerList, so the three details can be answered one
    // by one.
    env.repository->answerList(0, cards);
    ASSERT_TRUE(env.waitForDetailRequests(3));
    // Card 0 carries 2022 months and card 1 the same months moved to 2026; card 2 fails below.
    env.repository->answerDetail(0, quendra::testing::dom(sampleDocument()));
    env.repository->answerDetail(1, quendra::testing::dom(documentOf2026()));
    env.settle();
    EXPECT_EQ(page->listMode(), Mode::Progress) << "the month waits for every card";
    // A failed detail counts as finished: after it the page picks the month and leaves Progress.
    env.repository->failDetail(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->listMode() == Mode::Cards; }, 5000));
    env.settle();
    // The newest month over all documents is September 2026 from card 1, beating card 0's
    // September 2022.
    EXPECT_EQ(page->monthLabel()->text(), QStringLiteral("2026년 9월"));
    EXPECT_EQ(env.bloc().pageModel()->year, QStringLiteral("2026"));
    EXPECT_EQ(env.bloc().pageModel()->month, QStringLiteral("9"));
    ASSERT_EQ(page->builtItems().size(), 3);
    // Item 1's September figures: approvals of 10,000 and 2,300 give 12,300 spent, of which 10,000
    // plus 0 is admitted; the two September benefits are 500 discount and 30 points.
    EXPECT_EQ(rowTexts(page->builtItems()[1]->summary()),
              QStringList(
                  {"사용 금액=12,300원", "받은 혜택=500원 할인, 30P 적립", "실적 인정=10,000원"}));
    // Item 2, whose detail failed, shows the retry link in its rows.
    EXPECT_EQ(rowTexts(page->builtItems()[2]->summary()).first(), "사용 금액=retry");
    // The documents read while choosing the month are reused for the rows, so no second detail
    // request is made.
    EXPECT_EQ(env.repository->details.size(), 3u) << "no card is read twice";

    QTest::mouseClick(page->monthHeader(), Qt::LeftButton);
    auto* picker = env.window->findChild<YearMonthPicker*>();
    ASSERT_TRUE(picker);
    // The picker opens with the shown month selected.
    EXPECT_EQ(picker->entries().value(picker->selectedIndex()).label, QStringLiteral("2026년 9월"));
    // Down moves the selection to the previous month, confirmed by the header reading August
    // below.
    QTest::keyClick(picker, Qt::Key_Down);
    QTest::keyClick(picker, Qt::Key_Enter);
    ASSERT_TRUE(env.waitForListRequests(2));
    env.repository->answerList(1, threeCards());
    // The user's pick wins over the newest month with data.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->listMode() == Mode::Cards; }, 5000));
    EXPECT_EQ(page->monthLabel()->text(), QStringLiteral("2026년 8월"));
    // Clears the fixed clock so other tests see the real date.
    YearMonthPicker::setClock({});
}

TEST_F(MyCardPageTest, AMonthChangeListsTheCardsWithLoadingRows) {
    showPage();
    // With no cards there is no month of data, so the header keeps the page model's first month.
    answerList({});
    EXPECT_EQ(page->monthLabel()->text(), QStringLiteral("2022년 9월"))
        << "without any month of data the first month stays";
    const std::size_t lists = env.repository->lists.size();
    // Announcing the month already shown still asks for the list again.
    env.bloc().add<MyCardEventMonthChanged>(QStringLiteral("2022"), QStringLiteral("9"));
    ASSERT_TRUE(env.waitForListRequests(lists + 1));
    env.settle();
    EXPECT_EQ(page->listMode(), Mode::Progress);
    EXPECT_TRUE(page->listPanel()->findChild<ProgressIndicator*>());

    answerList(threeCards());
    ASSERT_EQ(page->listMode(), Mode::Cards);
    ASSERT_EQ(page->builtItems().size(), 3);
    // The add button appears once every item is built; here all three fit.
    ASSERT_TRUE(page->addButton());
    const QWidget* summary = page->builtItems()[0]->summary();
    EXPECT_EQ(summary->findChild<QLabel*>("CardName")->text(), QStringLiteral("첫째 카드"));
    EXPECT_EQ(summary->findChild<QLabel*>("CardNumber")->text(),
              QStringLiteral("1234-56**-****-7890"));
    // No line under the picture while the card's month is not loaded.
    EXPECT_FALSE(summary->findChild<QLabel*>("CardPraise")->isVisibleTo(page));
    EXPECT_FALSE(summary->findChild<QLabel*>("CardAdvice")->isVisibleTo(page));
    // The praise label already takes the theme's primary colour while hidden.
    EXPECT_EQ(summary->findChild<QLabel*>("CardPraise")->palette().color(QPalette::WindowText),
              env.preferences().getThemeData().primary);
    EXPECT_EQ(summary->findChild<QLabel*>("CardAdvice")->text(),
              QStringLiteral("다음에도 이 카드로 쓰세요."));
    auto* picture = summary->findChild<CardImageWidget*>();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->imageLayout().portraitFrame);
    EXPECT_EQ(rowTexts(summary),
              QStringList({"사용 금액=loading", "받은 혜택=loading", "실적 인정=loading"}));

    // One detail request per built item; redrawing asks for none again.
    ASSERT_TRUE(env.waitForDetailRequests(3));
    env.settle();
    EXPECT_EQ(env.repository->details.size(), 3u);
    // Only card 0 is answered; the others keep loading.
    env.repository->answerDetail(0, quendra::testing::dom(sampleDocument()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts(page->builtItems()[0]->summary()).first() != "사용 금액=loading"; },
        5000));
    EXPECT_EQ(rowTexts(page->builtItems()[0]->summary()),
              QStringList(
                  {"사용 금액=12,300원", "받은 혜택=500원 할인, 30P 적립", "실적 인정=10,000원"}));
    // September 2022 is over, 290,000 won short of the second stage: that
    // line replaces the praise, without the advice.
    const QWidget* loaded = page->builtItems()[0]->summary();
    // The second stage starts at 30만원, that is 300,000, and the month sums to 1만원, 10,000: 300,000
    // minus 10,000 gives the 290,000 shown.
    EXPECT_TRUE(loaded->findChild<QLabel*>("CardPraise")->isVisibleTo(page));
    EXPECT_EQ(loaded->findChild<QLabel*>("CardPraise")->text(),
              QStringLiteral("다음 구간까지 290,000원 부족했어요"));
    EXPECT_FALSE(loaded->findChild<QLabel*>("CardAdvice")->isVisibleTo(page));
    // The shown month, not the newest of the document, is the card's month.
    EXPECT_EQ(page->builtItems()[0]->card()->month, QStringLiteral("9"));
    EXPECT_EQ(rowTexts(page->builtItems()[1]->summary()).first(), "사용 금액=loading");
    env.settle();
    // Answering one card triggers no further reads.
    EXPECT_EQ(env.repository->details.size(), 3u);
    // Two lists: the first showing and the month change.
    EXPECT_EQ(env.repository->lists.size(), 2u);
}

TEST_F(MyCardPageTest, ItemsAreBuiltAsTheyScrollIntoView) {
    QList<MyCardPtr> cards;
    // Twelve cards in a 600-pixel window, more than fit on screen.
    for (int i = 0; i < 12; ++i)
        cards << listCard(QString("c%1").arg(i), QString("카드 %1").arg(i));
    showPage(QSize(800, 600));
    answerList({});
    changeMonth(QStringLiteral("8"), cards);
    // Only items that are in view are built.
    const int first = int(page->builtItems().size());
    EXPECT_GE(first, 1);
    EXPECT_LT(first, 12);
    // The add button stays away while items remain unbuilt.
    EXPECT_FALSE(page->addButton());
    // Details are asked for built items only.
    ASSERT_TRUE(env.waitForDetailRequests(std::size_t(first)));
    env.settle();
    EXPECT_EQ(env.repository->details.size(), std::size_t(first));

    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    // Capped at 40 steps so a page that never finishes building fails instead of hanging; each
    // jump to the bottom builds the next items, which lengthens the range.
    for (int step = 0; step < 40 && !page->addButton(); ++step) {
        bar->setValue(bar->maximum());
        env.settle();
    }
    EXPECT_EQ(page->builtItems().size(), 12);
    ASSERT_TRUE(page->addButton());
    env.settle();
    EXPECT_EQ(env.repository->details.size(), 12u);
    // Every card is read once, in list order.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(env.repository->details[std::size_t(i)].first, cards[i]);
}

TEST_F(MyCardPageTest, NoCardsPanel) {
    showPage();
    answerList({});
    // An empty list shows the no-cards message panel and no add button.
    ASSERT_EQ(page->listMode(), Mode::NoCards);
    EXPECT_EQ(page->listPanel()->findChild<QLabel*>("MessageTitle")->text(),
              QStringLiteral("연동된 카드가 없습니다."));
    EXPECT_EQ(page->listPanel()->findChild<QLabel*>("MessageDescription")->text(),
              QStringLiteral("마이데이터를 연동해보세요."));
    EXPECT_FALSE(page->addButton());
}

TEST_F(MyCardPageTest, ListErrorRetryAsksForTheShownMonthAgain) {
    showPage();
    ASSERT_TRUE(env.waitForListRequests(1));
    // A failed first list puts the page into Error with a retry link.
    env.repository->failList(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->listMode() == Mode::Error; }, 5000));
    env.settle();
    auto* retry = page->listPanel()->findChild<TapArea*>("RetryLink");
    ASSERT_TRUE(retry);
    // The panel fills what the header leaves of the visible area.
    EXPECT_GT(page->listPanel()->height(), page->scrollArea()->viewport()->height() / 2);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(env.waitForListRequests(2));
    env.settle();
    // The retry asks for the month already shown, 2022-09, again.
    EXPECT_EQ(page->listMode(), Mode::Progress);
    EXPECT_EQ(env.bloc().pageModel()->year, QStringLiteral("2022"));
    EXPECT_EQ(env.bloc().pageModel()->month, QStringLiteral("9"));
    answerList(threeCards());
    EXPECT_EQ(page->listMode(), Mode::Cards);
}

TEST_F(MyCardPageTest, FailedCardShowsRetryInItsRowsAndRetriesItAlone) {
    showPage();
    answerList({});
    changeMonth(QStringLiteral("9"), threeCards());
    ASSERT_TRUE(env.waitForDetailRequests(3));
    // Only card 1 fails; cards 0 and 2 stay pending.
    env.repository->failDetail(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts(page->builtItems()[1]->summary()).first() == "사용 금액=retry"; },
        5000));
    EXPECT_EQ(rowTexts(page->builtItems()[1]->summary()),
              QStringList({"사용 금액=retry", "받은 혜택=retry", "실적 인정=retry"}));
    EXPECT_EQ(page->listMode(), Mode::Cards);
    // One card's failure leaves the other cards' rows loading.
    EXPECT_EQ(rowTexts(page->builtItems()[0]->summary()).first(), "사용 금액=loading");
    env.repository->answerDetail(0, quendra::testing::dom(sampleDocument()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts(page->builtItems()[0]->summary()).first() == "사용 금액=12,300원"; },
        5000));
    EXPECT_EQ(rowTexts(page->builtItems()[1]->summary()).first(), "사용 금액=retry");
    // Rows drawn anew are shown at once, not left hidden in a shown card.
    EXPECT_TRUE(page->builtItems()[0]
                    ->summary()
                    ->findChild<QLabel*>("RowValue")
                    ->isVisibleTo(page->builtItems()[0]));
    EXPECT_TRUE(page->builtItems()[1]
                    ->summary()
                    ->findChild<TapArea*>("RetryLink")
                    ->isVisibleTo(page->builtItems()[1]));

    // A tap on the retry link asks for that card alone and opens nothing.
    auto* retry = page->builtItems()[1]->summary()->findChild<TapArea*>("RetryLink");
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(env.waitForDetailRequests(4));
    // The fourth request is for item 1's card alone.
    EXPECT_EQ(env.repository->details[3].first, page->builtItems()[1]->card());
    EXPECT_TRUE(pushedCards.empty());
    env.settle();
    EXPECT_EQ(rowTexts(page->builtItems()[1]->summary()).first(), "사용 금액=loading");
    env.repository->answerDetail(3, quendra::testing::dom(sampleDocument()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowTexts(page->builtItems()[1]->summary()).first() == "사용 금액=12,300원"; },
        5000));
    // Answering the retried card reads no other card.
    EXPECT_EQ(env.repository->details.size(), 4u);
}

TEST_F(MyCardPageTest, TapOpensTheCardsDetailRouteWithTheCard) {
    showPage();
    const auto cards = threeCards();
    answerList(cards);
    // A tap on an item pushes the detail route with that item's card, raising the navigator to two
    // pages.
    QTest::mouseClick(page->builtItems()[2], Qt::LeftButton);
    env.settle();
    ASSERT_EQ(pushedCards.size(), 1u);
    EXPECT_EQ(pushedCards[0], cards[2]);
    EXPECT_EQ(env.navigator->depth(), 2);

    // The add button does nothing; the title bar has no "⋮" that would do nothing.
    env.navigator->pop();
    env.settle();
    // Kept to prove the add button tap reloads nothing.
    const std::size_t lists = env.repository->lists.size();
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    ASSERT_TRUE(page->titleBar());
    // No title bar action carries the name "더 보기".
    for (const TapArea* action : page->titleBar()->findChildren<TapArea*>())
        EXPECT_NE(action->accessibleName(), QStringLiteral("더 보기"));
    env.settle();
    EXPECT_EQ(env.navigator->depth(), 1);
    EXPECT_EQ(pushedCards.size(), 1u);
    EXPECT_EQ(env.repository->lists.size(), lists);
    EXPECT_EQ(page->listMode(), Mode::Cards);
}

TEST_F(MyCardPageTest, MonthHeaderShowsTheAnnouncedMonthNotTheDefaultPageModel) {
    showPage();
    answerList(threeCards());
    // Record what the header says at each state, right after the page drew it.
    QStringList seen;
    // With page as the context, the connection is dropped if the page is destroyed.
    QObject::connect(&env.bloc(), &BlocBase::stateChanged, page, [&] {
        if (dynamic_cast<const MyCardStateYearMonthChanged*>(env.bloc().state().get()))
            seen << page->monthLabel()->text();
    });
    env.bloc().add<MyCardEventMonthChanged>(QStringLiteral("2021"), QStringLiteral("7"));
    ASSERT_TRUE(env.waitForListRequests(2));
    // Exactly one such state arrived, and the header already showed the announced month at that
    // state.
    EXPECT_EQ(seen, QStringList({"2021년 7월"}));
    EXPECT_EQ(page->listMode(), Mode::Progress);
    answerList(threeCards());
    EXPECT_EQ(page->monthLabel()->text(), QStringLiteral("2021년 7월"));
    // Every item carries the announced year and month, not those of the page model's default.
    for (MyCardListItem* item : page->builtItems()) {
        EXPECT_EQ(item->card()->year, QStringLiteral("2021"));
        EXPECT_EQ(item->card()->month, QStringLiteral("7"));
    }
}

// Each month change replaces the list; nothing of the old one stays behind
// to push the new one down.
TEST_F(MyCardPageTest, MonthChangesLeaveTheListWhereItWas) {
    showPage();
    answerList(threeCards());
    ASSERT_TRUE(page->addButton());
    // The layout holding the items and its entry count are captured so leftovers from earlier
    // lists would show as extra entries.
    const QLayout* list = page->builtItems()[0]->parentWidget()->layout();
    const int itemCount = list->count();
    const int top = page->builtItems()[0]->mapTo(page, QPoint()).y();
    for (int change = 1; change <= 3; ++change) {
        SCOPED_TRACE(change);
        // Announces August, then July, then June of 2022.
        env.bloc().add<MyCardEventMonthChanged>(QStringLiteral("2022"),
                                                QString::number(9 - change));
        ASSERT_TRUE(env.waitForListRequests(std::size_t(change + 1)));
        answerList(threeCards());
        ASSERT_EQ(page->builtItems().size(), 3);
        ASSERT_TRUE(page->addButton());
        EXPECT_EQ(list->count(), itemCount);
        // The first item stays at the same height in the page on every change.
        EXPECT_EQ(page->builtItems()[0]->mapTo(page, QPoint()).y(), top);
    }
}

TEST_F(MyCardPageTest, MonthHeaderOpensThePicker) {
    YearMonthPicker::setClock([] { return QDate(2022, 3, 1); });
    showPage();
    answerList(threeCards());
    QTest::mouseClick(page->monthHeader(), Qt::LeftButton);
    auto* picker = env.window->findChild<YearMonthPicker*>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedIndex(), 0);  // 2022년 9월
    QTest::keyClick(picker, Qt::Key_Down);
    QTest::keyClick(picker, Qt::Key_Enter);
    ASSERT_TRUE(env.waitForListRequests(2));
    env.settle();
    EXPECT_EQ(page->monthLabel()->text(), QStringLiteral("2022년 8월"));
    YearMonthPicker::setClock({});
}

TEST_F(MyCardPageTest, CardTextsArePlainText) {
    showPage();
    // Markup in both the name and the number must reach the labels as text.
    answerList({listCard("c1", "<b>굵게</b> 카드", "<i>1234</i>")});
    const QWidget* summary = page->builtItems()[0]->summary();
    for (const char* name : {"CardName", "CardNumber"}) {
        const auto* label = summary->findChild<QLabel*>(name);
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    // The name is kept character for character, tags included.
    EXPECT_EQ(summary->findChild<QLabel*>("CardName")->text(), QStringLiteral("<b>굵게</b> 카드"));
}

TEST_F(MyCardPageTest, TitleBarOnlyInTheBottomNavigationStyle) {
    showPage();
    ASSERT_TRUE(page->titleBar());
    EXPECT_EQ(page->titleBar()->title(), QStringLiteral("내 카드 목록"));
    EXPECT_FALSE(page->titleBar()->hasBackButton());
    // Without the bottom navigation style, reapplying preferences removes the title bar.
    env.preferences().setUseBottomNavigationBar(false);
    page->applyPreferences();
    EXPECT_FALSE(page->titleBar());
}

// In the home shell: loaded once on the first showing of the tab, the scroll
// position kept across tab switches.
TEST_F(MyCardPageTest, TabLoadsOnceAndKeepsItsScrollPosition) {
    // The home shell builds this tab's page through the factory; it sits at shell index 1.
    env.tabs.setPageFactory(HomeTabs::kMyCardTab,
                            [this] { return new MyCardPage(env.bloc(), env.screens()); });
    HomePage* home = env.showHome(QSize(800, 600));
    auto* tab = qobject_cast<MyCardPage*>(home->shell()->page(1));
    ASSERT_TRUE(tab);
    page = tab;
    env.settle();
    // The tab page exists but has not been shown, so no list was asked for yet.
    EXPECT_TRUE(env.repository->lists.empty());  // not shown yet: nothing loaded

    home->shell()->onTabTapped(1);
    env.settle();
    QList<MyCardPtr> cards;
    // Eight cards in a 600-pixel window leave more than 200 pixels to scroll.
    for (int i = 0; i < 8; ++i) cards << listCard(QString("c%1").arg(i), QString("카드 %1").arg(i));
    answerList(cards);
    QScrollBar* bar = tab->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    env.settle();

    home->shell()->onTabTapped(0);
    env.settle();
    home->shell()->onTabTapped(1);
    env.settle();
    EXPECT_EQ(home->shell()->shownIndex(), 1);
    EXPECT_EQ(bar->value(), 200);
    // Coming back to the tab keeps the scroll position and loads nothing again.
    EXPECT_EQ(env.repository->lists.size(), 1u);

    // A theme change draws the cards again in its colours, where they were.
    const int built = int(tab->builtItems().size());
    // A theme change followed by applyPreferences redraws the cards in the new colours.
    env.preferences().setThemeId(1);
    tab->applyPreferences();
    env.settle();
    EXPECT_EQ(tab->builtItems().size(), built);
    EXPECT_EQ(bar->value(), 200);
    const QLabel* praise = tab->builtItems()[0]->summary()->findChild<QLabel*>("CardPraise");
    EXPECT_EQ(praise->palette().color(QPalette::WindowText),
              env.preferences().getThemeData().primary);
    // A card without data for the month shows no line, rebuilt or not.
    EXPECT_FALSE(praise->isVisibleTo(tab));
    EXPECT_EQ(env.repository->lists.size(), 1u);
}

}  // namespace
}  // namespace quendra
