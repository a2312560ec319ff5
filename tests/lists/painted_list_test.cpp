// The three painted lists (catalogue results, expenses rows, ranked cards)
// answer the same keys, the pointer the same way, and read the same to screen
// readers: one table of cases run against each of them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "catalog_list_view.h"
#include "ranking_list.h"
#include "spending_row_list.h"
#include "support/json_dom_support.h"
#include "support/screen_environment.h"

using namespace quendra;

namespace {

// Enough rows that some lie outside the view in each page layout, which the invisible-row and
// scrolling checks rely on.
constexpr int kRows = 30;

CardModel cardNamed(int row) {
    // Row i becomes card "C<i>" named "카드 <i>". namePrefix below relies on that name.
    return CardModel::fromJson(quendra::testing::dom(
        Json{{"qd_card_id", "C" + std::to_string(row)},
             {"qd_card_name", QStringLiteral("카드 %1").arg(row).toStdString()},
             {"qd_card_company", "퀜드라카드"}}));
}

// A page holding a list the way the app holds it, a button above it.
struct ListPage {
    // The page owns everything. The button and the list become its children through the layout, so
    // the raw pointers live as long as it does.
    std::unique_ptr<QWidget> window;
    QPushButton* above = nullptr;
    PaintedListView* list = nullptr;
};

// The list fills the page and scrolls itself, as the catalogue results do.
ListPage scrollingItself(PaintedListView* list) {
    ListPage page;
    page.window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(page.window.get());
    page.above = new QPushButton(QStringLiteral("위"));
    column->addWidget(page.above);
    // Stretch 1 makes the list take the page's remaining height, so it scrolls its own viewport.
    column->addWidget(list, 1);
    page.window->resize(420, 680);
    page.list = list;
    return page;
}

// Inside a page's scroll area, as the expenses rows and the ranking sit.
ListPage inScrollArea(PaintedListView* list) {
    ListPage page;
    // The list keeps its own height inside the body, and the 320-pixel area clips it. Only the
    // outer scroll area shows that rows are out of view.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    page.above = new QPushButton(QStringLiteral("위"));
    column->addWidget(page.above);
    column->addWidget(list);
    // The stretch keeps the list at its own height instead of being spread over the body.
    column->addStretch(1);
    scroll->setWidget(body);
    scroll->resize(420, 320);
    // The scroll area itself is the page's window.
    page.window.reset(scroll);
    page.list = list;
    return page;
}

struct ListKind {
    const char* name;
    bool hasMenus;
    // Builds a fresh page each time it is called. The TabInto test needs a second page besides the
    // one from SetUp.
    std::function<ListPage(quendra::testing::ScreenEnvironment&)> make;
    // How a row's accessible name begins.
    std::function<QString(int row)> namePrefix;
};

const ListKind kLists[] = {
    {"Catalogue", true,
     [](quendra::testing::ScreenEnvironment& env) {
         // The list is given 30 cards, with a total of twice that number.
         auto* list = new CatalogListView(env.screens());
         QList<CardModel> cards;
         for (int i = 0; i < kRows; ++i) cards << cardNamed(i);
         list->setResults(CatalogListView::ResultsMode::List, cards, kRows * 2);
         return scrollingItself(list);
     },
     [](int row) { return QStringLiteral("카드 %1").arg(row); }},
    {"Expenses", true,
     [](quendra::testing::ScreenEnvironment&) {
         auto* list = new SpendingRowList;
         QList<SpendingRow> rows;
         for (int i = 0; i < kRows; ++i) {
             SpendingRow row;
             row.title = QStringLiteral("가맹점 %1").arg(i);
             row.amount = QStringLiteral("1,000원");
             row.hasMenu = true;
             rows << row;
         }
         list->setRows(rows);
         return inScrollArea(list);
     },
     [](int row) { return QStringLiteral("가맹점 %1").arg(row); }},
    {"Ranking", false,
     [](quendra::testing::ScreenEnvironment& env) {
         std::vector<CardEstimate> ranking;
         for (int i = 0; i < kRows; ++i) {
             CardEstimate estimate;
             estimate.card = cardNamed(i);
             // Figures fall as the row number rises, so row i is named rank i+1 below.
             estimate.figure = 10000 - i;
             ranking.push_back(estimate);
         }
         return inScrollArea(new RankingList(env.screens(), ranking));
     },
     [](int row) { return QStringLiteral("%1위 카드 %2").arg(row + 1).arg(row); }},
};

class PaintedListTest : public ::testing::TestWithParam<ListKind> {
protected:
    // The list needs an active window and focus with a keyboard reason before the key cases can
    // run. Ring checks depend on the focus having come from the keyboard.
    void SetUp() override {
        page = GetParam().make(env);
        list = page.list;
        page.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.window.get()));
        page.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.window.get()));
        list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(list->hasFocus());
    }

    bool rowInView(int row) const {
        // The visible region covers clipping by the outer scroll area as well, not just the list's
        // own viewport.
        const QRect shown = list->viewport()->visibleRegion().boundingRect();
        return shown.intersects(list->rowRect(row));
    }

    // Keeps only children with no QObject behind them, which are the painted rows. Children backed
    // by an object, such as child widgets, are skipped.
    QList<QAccessibleInterface*> items(QAccessibleInterface* iface) const {
        QList<QAccessibleInterface*> found;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (child && !child->object()) found << child;
        }
        return found;
    }

    quendra::testing::ScreenEnvironment env;
    ListPage page;
    PaintedListView* list = nullptr;
};

enum class Says { Nothing, Activated, Menu, ReachedEnd, LeftAbove };
// Both markers are resolved against rowCount() when a case runs. As markers they are never
// compared as rows.
constexpr int kLast = -1;       // the last row
constexpr int kScreenful = -2;  // more than one row further, still in view

struct KeyCase {
    const char* what;
    int start;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expected;
    Says says;
};

const KeyCase kKeyCases[] = {
    {"Down moves on", 3, Qt::Key_Down, {}, 4, Says::Nothing},
    {"Up moves back", 3, Qt::Key_Up, {}, 2, Says::Nothing},
    {"Down on the last row stays and says so", kLast, Qt::Key_Down, {}, kLast, Says::ReachedEnd},
    {"Up on the first row stays and says so", 0, Qt::Key_Up, {}, 0, Says::LeftAbove},
    {"Home goes to the first row", 12, Qt::Key_Home, {}, 0, Says::Nothing},
    {"End goes to the last row", 2, Qt::Key_End, {}, kLast, Says::Nothing},
    {"PageDown goes a screenful down", 0, Qt::Key_PageDown, {}, kScreenful, Says::Nothing},
    {"PageDown on the last row says so", kLast, Qt::Key_PageDown, {}, kLast, Says::ReachedEnd},
    {"PageUp stops at the first row", 1, Qt::Key_PageUp, {}, 0, Says::Nothing},
    {"Enter activates", 5, Qt::Key_Return, {}, 5, Says::Activated},
    {"Space activates", 6, Qt::Key_Space, {}, 6, Says::Activated},
    {"the menu key asks for the row's menu", 2, Qt::Key_Menu, {}, 2, Says::Menu},
    {"Shift+F10 asks for the row's menu", 7, Qt::Key_F10, Qt::ShiftModifier, 7, Says::Menu},
    {"F10 alone is no menu", 7, Qt::Key_F10, {}, 7, Says::Nothing},
};

TEST_P(PaintedListTest, KeysMoveTheRingAndActAlikeInEveryList) {
    // With 30 rows the last row is 29. The cases rely on that count.
    const int last = list->rowCount() - 1;
    ASSERT_EQ(last, kRows - 1);
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.what);
        // The page lays out anew between key presses (a breakdown opened), as in the app.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        list->setFocusedRow(c.start == kLast ? last : c.start);
        // The spies are made after setFocusedRow, so only signals from the key press are counted.
        QSignalSpy activated(list, &PaintedListView::rowActivated);
        QSignalSpy menu(list, &PaintedListView::menuRequested);
        QSignalSpy reachedEnd(list, &PaintedListView::reachedEnd);
        QSignalSpy leftAbove(list, &PaintedListView::leftAbove);
        QTest::keyClick(list, c.key, c.modifiers);

        const int start = c.start == kLast ? last : c.start;
        const int row = list->focusedRow();
        if (c.expected == kScreenful) {
            // From row 0, PageDown must pass row 1 without reaching row 29.
            EXPECT_GT(row, start + 1);
            EXPECT_LT(row, last);
        } else {
            EXPECT_EQ(row, c.expected == kLast ? last : c.expected);
        }
        EXPECT_TRUE(rowInView(row)) << "the ringed row is in view";
        EXPECT_TRUE(list->isRingShown());

        // The ranking has no menus, so a menu key there must give no signal at all.
        const Says says = c.says == Says::Menu && !GetParam().hasMenus ? Says::Nothing : c.says;
        EXPECT_EQ(activated.size(), says == Says::Activated ? 1 : 0);
        if (!activated.isEmpty()) {
            // The signal names the row the key was pressed on, which is the same row the ring
            // stays on.
            EXPECT_EQ(activated.first().first().toInt(), start);
        }
        EXPECT_EQ(menu.size(), says == Says::Menu ? 1 : 0);
        if (!menu.isEmpty()) {
            EXPECT_EQ(menu.first().first().toInt(), start);
            // The menu opens at the row.
            const QPoint at = list->viewport()->mapFromGlobal(menu.first().at(1).toPoint());
            EXPECT_TRUE(list->rowRect(start).adjusted(-1, -1, 1, 1).contains(at));
        }
        EXPECT_EQ(reachedEnd.size(), says == Says::ReachedEnd ? 1 : 0);
        EXPECT_EQ(leftAbove.size(), says == Says::LeftAbove ? 1 : 0);
    }
}

TEST_P(PaintedListTest, TabIntoTheListRingsTheFirstRowInViewAndShowsIt) {
    // The ring is on no row until the list takes the focus from the keyboard.
    ListPage fresh = GetParam().make(env);
    fresh.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.window.get()));
    // Showing the page does not place the ring: no row is focused yet.
    EXPECT_EQ(fresh.list->focusedRow(), -1);
    fresh.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fresh.window.get()));
    fresh.above->setFocus(Qt::TabFocusReason);
    // Tab from the button gives the list focus for a keyboard reason, which places the ring on row
    // 0.
    QTest::keyClick(fresh.above, Qt::Key_Tab);
    ASSERT_TRUE(fresh.list->hasFocus());
    EXPECT_EQ(fresh.list->focusedRow(), 0);
    // A long list inside a page is not shown from its middle.
    const QRect shown = fresh.list->viewport()->visibleRegion().boundingRect();
    EXPECT_TRUE(shown.intersects(fresh.list->rowRect(0)));
    QTest::keyClick(fresh.list, Qt::Key_Down);
    EXPECT_EQ(fresh.list->focusedRow(), 1);
}

TEST_P(PaintedListTest, RowsAreNamedChildrenAndTheFocusChildFollowsTheRing) {
    // The list's own interface must have the List role.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);
    const QList<QAccessibleInterface*> rows = items(iface);
    ASSERT_EQ(rows.size(), kRows);
    for (int row : {0, 4, kRows - 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows[row]->role(), QAccessible::ListItem);
        EXPECT_TRUE(rows[row]->text(QAccessible::Name).startsWith(GetParam().namePrefix(row)))
            << rows[row]->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(rows[row]->state().focusable);
        EXPECT_EQ(rows[row]->parent(), iface);
        // The rows are the last kRows children, after any children that are widgets.
        EXPECT_EQ(iface->indexOfChild(rows[row]), iface->childCount() - kRows + row);
    }
    // A row's rectangle is where it is painted, on the screen.
    const QRect painted = list->rowRect(2);
    // The accessible rectangle is the painted rectangle, moved into global coordinates.
    EXPECT_EQ(rows[2]->rect(),
              QRect(list->viewport()->mapToGlobal(painted.topLeft()), painted.size()));
    EXPECT_FALSE(rows[2]->state().invisible);
    // Row 29 lies outside the 30-row list's visible area in both page layouts.
    EXPECT_TRUE(rows[kRows - 1]->state().invisible) << "far below the view";

    // Down from row 3 must move the accessible focus child to row 4 and clear focus from row 3.
    list->setFocusedRow(3);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(iface->focusChild(), rows[4]);
    EXPECT_TRUE(rows[4]->state().focused);
    EXPECT_FALSE(rows[3]->state().focused);
    // End scrolls row 29 into view, so it must no longer be marked invisible.
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(iface->focusChild(), rows[kRows - 1]);
    EXPECT_FALSE(rows[kRows - 1]->state().invisible) << "brought into view";

    // A screen reader's press on a row activates it.
    QSignalSpy activated(list, &PaintedListView::rowActivated);
    // A screen reader's press goes through the row's action interface, without any key or pointer
    // event.
    rows[2]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.first().first().toInt(), 2);
}

TEST_P(PaintedListTest, ATapActivatesADragDoesNotAndARightClickAsksForTheMenu) {
    // A ring is already shown, so the click must change the focused row and hide the ring.
    list->setFocusedRow(0);
    QWidget* viewport = list->viewport();
    const QPoint onRow = list->rowRect(1).center();
    QSignalSpy activated(list, &PaintedListView::rowActivated);
    QSignalSpy menu(list, &PaintedListView::menuRequested);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, onRow);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.first().first().toInt(), 1);
    EXPECT_EQ(list->focusedRow(), 1);
    EXPECT_FALSE(list->isRingShown()) << "the ring is for the keyboard";

    // Pressed, dragged away and released on the same row: no tap.
    QTest::mousePress(viewport, Qt::LeftButton, {}, onRow);
    QTest::mouseMove(viewport, onRow + QPoint(0, 30));
    QTest::mouseMove(viewport, onRow);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, onRow);
    EXPECT_EQ(activated.size(), 1);

    // A mouse-reason context menu event at row 2's centre, with its local and global position.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, list->rowRect(2).center(),
                                 viewport->mapToGlobal(list->rowRect(2).center()));
    QApplication::sendEvent(viewport, &rightClick);
    // For lists with menus the right-clicked row also becomes the focused row.
    EXPECT_EQ(menu.size(), GetParam().hasMenus ? 1 : 0);
    if (GetParam().hasMenus) {
        EXPECT_EQ(menu.first().first().toInt(), 2);
        EXPECT_EQ(list->focusedRow(), 2);
    }
}

// Each list kind's name is used as its test name suffix, for example
// Lists/PaintedListTest.KeysMove…/Catalogue.
INSTANTIATE_TEST_SUITE_P(Lists, PaintedListTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListKind>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
