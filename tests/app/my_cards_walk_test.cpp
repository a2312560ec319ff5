// The my-cards half walked as a user does, through the application root in a
// shown window, against the sample back-end: the tab, a card's detail, its
// second performance page, the list behind it, a month without data.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <memory>

#include "api_manager.h"
#include "app.h"
#include "app_test_support.h"
#include "card_repository.h"
#include "focus_ring.h"
#include "home_page.h"
#include "home_tabs.h"
#include "my_card_approval_list_page.h"
#include "my_card_bloc.h"
#include "my_card_detail_page.h"
#include "my_card_list_item.h"
#include "my_card_page.h"
#include "my_card_page_view.h"
#include "my_card_repository.h"
#include "navigator.h"
#include "route_manager.h"
#include "search_context_manager.h"
#include "support/fake_engine.h"
#include "support/sample_backend_process.h"
#include "support/test_support.h"
#include "year_month_picker.h"

using namespace quendra;

namespace {

void mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A finger or mouse drag from right to left across the middle of the view.
void swipeLeft(QWidget* view) {
    const double y = view->height() / 2.0;
    const double from = view->width() * 0.8;
    const double to = view->width() * 0.2;
    mouse(view, QEvent::MouseButtonPress, {from, y}, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouse(view, QEvent::MouseMove, {from + (to - from) * step / 4, y}, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, {to, y}, Qt::LeftButton);
}

class MyCardsWalk : public ::testing::Test {
protected:
    void SetUp() override {
        app->api().setMyCardDataUrl(backend.origin() + QStringLiteral("/my-cards"));
        window.resize(800, 1000);
    }
    void TearDown() override {
        app.reset();
        YearMonthPicker::setClock({});
    }

    Navigator* navigator() const { return app->frame()->navigator(); }
    // Waits until the tab shows the four sample cards, each with its month read.
    bool fourCardsRead(MyCardPage* myCards) {
        const MyCardBloc& bloc = app->registry().lookup<MyCardBloc>();
        return QTest::qWaitFor(
            [&] {
                const auto& cards = bloc.pageModel()->cards;
                if (cards.size() != 4 || myCards->builtItems().size() != 4) return false;
                for (const auto& card : cards)
                    if (!card->isDetailInfoLoaded) return false;
                // Items added to a shown list are shown on the next turn of the loop.
                for (const MyCardListItem* item : myCards->builtItems())
                    if (!item->isVisible()) return false;
                return true;
            },
            20000);
    }
    template <typename W>
    W* top() const {
        return qobject_cast<W*>(navigator()->currentWidget());
    }

    quendra::testing::SampleBackendProcess backend;
    quendra::testing::AppStart run;
    QWidget window;
    std::unique_ptr<App> app = run.start(quendra::testing::settingsFor(backend.baseUrl()));
};

TEST_F(MyCardsWalk, TabDetailSecondPageItsListAndAMonthWithoutData) {
    app->build(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* home = top<HomePage>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->shell() && home->shell()->shownIndex() == 0; }));

    // Tab "MY카드": the four cards, each with its amounts once its month is read.
    home->shell()->onTabTapped(HomeTabs::kMyCardTab);
    auto* myCards = qobject_cast<MyCardPage*>(home->shell()->page(HomeTabs::kMyCardTab));
    ASSERT_TRUE(myCards);
    ASSERT_TRUE(fourCardsRead(myCards));
    // The newest month with data: this year's September (the sample back-end
    // serves its months in the year it runs in), not a fixed first month.
    EXPECT_EQ(myCards->monthLabel()->text(),
              QString::number(QDate::currentDate().year()) + QStringLiteral("년 9월"));
    for (MyCardListItem* item : myCards->builtItems()) {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return item->summary() &&
                   item->summary()->findChildren<QLabel*>("RowValue").size() == 3;
        }));
        const auto values = item->summary()->findChildren<QLabel*>("RowValue");
        EXPECT_TRUE(values[0]->text().endsWith(QStringLiteral("원")))
            << values[0]->text().toStdString();
    }

    // A card with two performances this month: tap it, swipe to the second page.
    MyCardDetailPage* detail = nullptr;
    for (MyCardListItem* item : myCards->builtItems()) {
        QTest::mouseClick(item->summary(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return top<MyCardDetailPage>() != nullptr; }));
        detail = top<MyCardDetailPage>();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return detail->body() == MyCardDetailPage::Body::Content; }));
        if (detail->performancePages() && detail->performancePages()->count() >= 2) break;
        const QPointer<MyCardDetailPage> popped = detail;
        navigator()->pop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popped.isNull(); }));
        detail = nullptr;
    }
    ASSERT_TRUE(detail) << "no sample card has two performances in the shown month";
    swipeLeft(detail->performancePages());
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->performancePosition() == 1; }));

    // "전체보기" opens the performance list on the page shown.
    detail->openApprovalList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<MyCardApprovalListPage>() != nullptr; }));
    auto* approvals = top<MyCardApprovalListPage>();
    auto* approvalPages = approvals->findChild<MyCardPageView*>();
    ASSERT_TRUE(approvalPages);
    EXPECT_EQ(approvalPages->currentIndex(), 1);

    // Back, then a month the documents have no data for.
    navigator()->pop();
    ASSERT_EQ(top<MyCardDetailPage>(), detail);
    YearMonthPicker::setClock([] { return QDate(2021, 6, 15); });
    auto* monthLabel = detail->bodyWidget()->findChild<QWidget*>("MonthLabel");
    ASSERT_TRUE(monthLabel);
    QTest::mouseClick(monthLabel, Qt::LeftButton);
    YearMonthPicker* picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        picker = window.findChild<YearMonthPicker*>();
        return picker && picker->isVisible();
    }));
    QTest::keyClick(picker, Qt::Key_Return);  // "선택" on the first entry, 2021년 9월
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->body() == MyCardDetailPage::Body::Error; }));
    bool saysSo = false;
    for (const QLabel* label : detail->bodyWidget()->findChildren<QLabel*>())
        saysSo |= label->text() == QStringLiteral("2021년 9월 데이터를 불러올 수 없습니다.");
    EXPECT_TRUE(saysSo);

    // Its retry leaves the detail screen.
    const int depth = navigator()->depth();
    auto* retry = detail->bodyWidget()->findChild<QWidget*>("RetryLink");
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator()->depth() == depth - 1; }));
    EXPECT_TRUE(top<HomePage>());
}

TEST_F(MyCardsWalk, KeysOpenACardTurnItsPagesAndComeBack) {
    app->build(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, key, modifiers);
    };
    auto* home = top<HomePage>();
    ASSERT_TRUE(home);
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return home->shell() && home->shell()->shownIndex() == HomeTabs::kMyCardTab; }));
    auto* myCards = qobject_cast<MyCardPage*>(home->shell()->page(HomeTabs::kMyCardTab));
    ASSERT_TRUE(myCards);
    ASSERT_TRUE(fourCardsRead(myCards));

    // Enter on a focused card opens it; the one with two performances turns
    // its page with Right.
    MyCardDetailPage* detail = nullptr;
    MyCardListItem* opened = nullptr;
    for (MyCardListItem* item : myCards->builtItems()) {
        item->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return top<MyCardDetailPage>() != nullptr; }));
        detail = top<MyCardDetailPage>();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return detail->body() == MyCardDetailPage::Body::Content; }));
        opened = item;
        if (detail->performancePages() && detail->performancePages()->count() >= 2) break;
        press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return top<HomePage>() != nullptr; }));
        detail = nullptr;
    }
    ASSERT_TRUE(detail) << "no sample card has two performances in the shown month";
    detail->performancePages()->setFocus(Qt::TabFocusReason);
    auto* ring =
        detail->performancePages()->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible());
    press(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->performancePosition() == 1; }));
    // The dots read as the pages' tabs, the second one selected now.
    PageDots* dots = nullptr;
    for (PageDots* candidate : detail->findChildren<PageDots*>()) {
        if (candidate->view() == detail->performancePages()) dots = candidate;
    }
    ASSERT_TRUE(dots);
    QAccessibleInterface* dotsIface = QAccessible::queryAccessibleInterface(dots);
    EXPECT_EQ(dotsIface->role(), QAccessible::PageTabList);
    const int pages = detail->performancePages()->count();
    ASSERT_EQ(dotsIface->childCount(), pages);
    EXPECT_EQ(dotsIface->child(1)->text(QAccessible::Name),
              QStringLiteral("2 / %1 페이지").arg(pages));
    EXPECT_TRUE(dotsIface->child(1)->state().selected);
    EXPECT_FALSE(dotsIface->child(0)->state().selected);

    // Escape in the month picker closes the picker, not the page under it.
    auto* monthLabel = detail->bodyWidget()->findChild<QWidget*>("MonthLabel");
    ASSERT_TRUE(monthLabel);
    monthLabel->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    YearMonthPicker* picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        picker = window.findChild<YearMonthPicker*>();
        return picker && picker->isVisible();
    }));
    const int depth = navigator()->depth();
    QTest::keyClick(picker, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker || !picker->isVisible(); }));
    EXPECT_EQ(navigator()->depth(), depth);

    // Alt+Left goes back to the list, the focus on the card that was opened.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    press(Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<HomePage>() != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), opened);
}

}  // namespace
