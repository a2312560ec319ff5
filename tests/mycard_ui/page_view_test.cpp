// Turning the pages of a page view as a desktop user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "my_card_page_view.h"
#include "theme.h"

namespace quendra {
namespace {

class PageViewTest : public ::testing::Test {
protected:
    PageViewTest() {
        auto* column = new QVBoxLayout(&window);
        column->setSizeConstraint(QLayout::SetMinimumSize);
        view = new MyCardPageView;
        for (int height : {100, 300, 200}) {
            auto* page = new QWidget;
            page->setFixedHeight(height);
            view->addPage(page);
        }
        dots = new PageDots(view, themeColoursFor(0).pointColor);
        column->addWidget(view);
        column->addWidget(dots);
        column->addStretch();
        window.resize(400, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void mouse(QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, view->mapToGlobal(pos), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    // A drag from x0 to x1 across the middle of the view.
    void drag(double x0, double x1) {
        const double y = view->height() / 2.0;
        mouse(QEvent::MouseButtonPress, {x0, y}, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, {x0 + (x1 - x0) * step / 4, y}, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, {x1, y}, Qt::NoButton);
    }
    bool wheel(QPoint angle) {
        const QPointF pos(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(pos, view->mapToGlobal(pos), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
        return event.isAccepted();
    }

    QWidget window;
    MyCardPageView* view;
    PageDots* dots;
};

TEST_F(PageViewTest, DraggingTurnsOnePageFarEnoughAndNoFurtherThanTheEnds) {
    QSignalSpy turned(view, &MyCardPageView::pageTurned);
    drag(300, 260);  // a short drag springs back
    EXPECT_EQ(view->currentIndex(), 0);
    drag(300, 100);
    EXPECT_EQ(view->currentIndex(), 1);
    drag(100, 300);
    EXPECT_EQ(view->currentIndex(), 0);
    drag(100, 350);  // nothing before the first page
    EXPECT_EQ(view->currentIndex(), 0);
    EXPECT_EQ(turned.count(), 2);
    EXPECT_TRUE(view->page(0)->isVisible());
    EXPECT_FALSE(view->page(1)->isVisible());
}

TEST_F(PageViewTest, AHorizontalWheelTurnsOnePagePerSwipe) {
    // A swipe lasts far longer than any stall of the machine.
    view->setWheelCooldownMs(600'000);
    EXPECT_TRUE(wheel({-60, 0}));
    EXPECT_EQ(view->currentIndex(), 0);  // half a notch
    EXPECT_TRUE(wheel({-60, 0}));
    EXPECT_EQ(view->currentIndex(), 1);
    EXPECT_TRUE(wheel({-120, 0}));  // the same swipe goes on
    EXPECT_EQ(view->currentIndex(), 1);
    EXPECT_FALSE(wheel({0, -120}));  // vertical: left to the page's scrolling
    // The swipe is over: the next wheel steps turn again.
    view->setWheelCooldownMs(0);
    EXPECT_TRUE(wheel({120, 0}));
    EXPECT_EQ(view->currentIndex(), 0);
}

TEST_F(PageViewTest, LeftAndRightTurnWhenFocused) {
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->currentIndex(), 2);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->currentIndex(), 2);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->currentIndex(), 1);
}

TEST_F(PageViewTest, AClickOnADotTurnsToItsPage) {
    QSignalSpy turned(view, &MyCardPageView::pageTurned);
    QTest::mouseClick(dots, Qt::LeftButton, {}, dots->dotCentre(2));
    EXPECT_EQ(view->currentIndex(), 2);
    ASSERT_EQ(turned.count(), 1);
    EXPECT_EQ(turned.at(0).at(0).toInt(), 2);
    QTest::mouseClick(dots, Qt::LeftButton, {}, QPoint(2, dots->height() / 2));  // beside the dots
    EXPECT_EQ(view->currentIndex(), 2);
}

// Pages dropped in the middle of a drag, then a view without pages: the mouse,
// the wheel and the keys find nothing to turn and nothing to throw.
TEST_F(PageViewTest, WithoutPagesTheMouseAndKeysDoNothing) {
    QSignalSpy turned(view, &MyCardPageView::pageTurned);
    const double y = view->height() / 2.0;
    mouse(QEvent::MouseButtonPress, {300, y}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {200, y}, Qt::LeftButton);
    view->setPages(0, {});
    EXPECT_NO_THROW(mouse(QEvent::MouseMove, {100, y}, Qt::LeftButton));
    EXPECT_NO_THROW(mouse(QEvent::MouseButtonRelease, {100, y}, Qt::NoButton));
    for (const auto& [from, to] : {std::pair{300.0, 100.0}, std::pair{100.0, 300.0}}) {
        EXPECT_NO_THROW(drag(from, to));
    }
    EXPECT_NO_THROW(wheel({-120, 0}));
    view->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        EXPECT_NO_THROW(QTest::keyClick(view, key));
    }
    EXPECT_EQ(view->count(), 0);
    EXPECT_EQ(view->currentIndex(), 0);
    EXPECT_EQ(turned.count(), 0);
    EXPECT_EQ(view->sizeHint().height(), 0);
}

TEST_F(PageViewTest, HeightFollowsThePageShown) {
    EXPECT_EQ(view->height(), 100);
    view->turnTo(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->height() == 300; }));
    view->setCurrentIndex(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->height() == 200; }));
}

}  // namespace
}  // namespace quendra
