// The keyboard and screen-reader side of the whole application, built by its
// root against the sample back-end in a shown (offscreen) window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include "app.h"
#include "app_frame.h"
#include "app_services.h"
#include "card_detail_page.h"
#include "catalog/catalog_test_support.h"
#include "catalog_bloc.h"
#include "catalog_list_view.h"
#include "catalog_page.h"
#include "default_tab_bar.h"
#include "focus_ring.h"
#include "home_page.h"
#include "home_tabs.h"
#include "my_card_repository.h"
#include "navigator.h"
#include "route_manager.h"
#include "search_option_panel.h"
#include "settings_list.h"
#include "settings_page.h"
#include "shared_widgets.h"
#include "support/fake_engine.h"
#include "top_bar_navigation.h"
#include "uiutils.h"

using namespace quendra;
using namespace quendra::catalog_testing;

namespace {

// The limit for waits that need the sample back-end to answer; other waits use qWaitFor's default
// of five seconds.
constexpr int kLoadWaitMs = 15000;

// The application as the root builds it, in a shown and active window.
class DesktopApp : public ::testing::Test {
protected:
    // The engine, routes and selected tab are process-wide, so each test sets them before anything
    // is built.
    void SetUp() override {
        AppServices::setEngine(&engine);
        RouteManager::shared().resetForTesting();
        HomeTabs::selectedIndex() = 0;
    }

    void TearDown() override {
        // The app and window go first. Posted deferred deletions are then delivered, so widgets
        // released with deleteLater are gone before the shared state below is reset.
        app.reset();
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RouteManager::shared().resetForTesting();
        HomeTabs::resetPageFactories();
        // Cleared last, because the engine is a member of this fixture and is destroyed after
        // TearDown.
        AppServices::setEngine(nullptr);
    }

    void start(bool bottomNavigation = true) {
        // The bar style is a saved preference. The save is awaited so that the app built below
        // uses it, either the bottom bar or the top tabs.
        QFuture<void> saved = AppUtils::shared().setUseBottomNavigationBar(bottomNavigation);
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved.isFinished(); }));
        window = std::make_unique<QWidget>();
        window->resize(800, 720);
        // This app takes its repositories directly, both built on the api that points at the
        // sample back-end.
        app = std::make_unique<App>(std::make_shared<CardRepository>(api, context()),
                                    std::make_shared<MyCardRepository>(api));
        app->build(window.get());
        window->show();
        // Key clicks go to the focus widget, which needs an active window; hence the wait for
        // activation.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The app is ready when the first search has loaded and the catalogue tab shows at least
        // one card row.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return catalogBloc().state()->kind() == CatalogState::Kind::Loaded; },
            kLoadWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return catalogPage() && list()->cardCount() > 0; }));
    }

    static SearchContextManager& context() { return SearchContextManager::instance(); }
    CatalogBloc& catalogBloc() { return app->registry().lookup<CatalogBloc>(); }
    Navigator* navigator() const { return app->frame()->navigator(); }
    HomePage* home() const { return qobject_cast<HomePage*>(navigator()->home()); }
    CatalogPage* catalogPage() const {
        return qobject_cast<CatalogPage*>(home()->shell()->page(HomeTabs::kCatalogTab));
    }
    CatalogListView* list() const { return catalogPage()->list(); }
    // The search field of the catalogue page's bar, whether or not the bar currently shows it.
    KeywordField* field() const { return catalogPage()->searchBar()->field(); }
    int selectedTab() { return app->registry().lookup<HomeBloc>().state()->selectedIndex(); }

    // A key as the user presses it: to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Falls back to the window when nothing has focus, so window-wide shortcuts still arrive.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), key, modifiers);
    }
    bool focusIs(const QWidget* widget) { return QApplication::focusWidget() == widget; }

    FreshStore store;
    SampleBackend backend;
    // The api is built from the back-end's address, so backend must be declared, and therefore
    // constructed, before it.
    APIManager api{settingsFor(backend.baseUrl())};
    quendra::testing::FakeEngine engine;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<App> app;
};

TEST_F(DesktopApp, SearchFieldKeysOpenClearAndLeadIntoTheResults) {
    start();
    CatalogSearchBar* bar = catalogPage()->searchBar();
    // The bottom-bar style starts with the search field hidden.
    ASSERT_FALSE(bar->isFieldShown());

    // Ctrl+F opens the closed bar and puts the focus in its field.
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isFieldShown() && focusIs(field()); }));

    // Inside the field "/" and Backspace are typing, not the window's keys.
    press(Qt::Key_Slash);
    EXPECT_EQ(field()->text(), QStringLiteral("/"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(field()->text(), QString());
    // Depth 1 shows that Backspace in the field did not act as a back key.
    EXPECT_EQ(navigator()->depth(), 1);

    // Escape while a syllable is composed belongs to the input method.
    QInputMethodEvent composing(QStringLiteral("ㅋ"), {});
    QApplication::sendEvent(field(), &composing);
    press(Qt::Key_Escape);
    EXPECT_TRUE(bar->isFieldShown());
    // Committing the composed syllable keeps the field open and puts the syllable in the text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("카"));
    QApplication::sendEvent(field(), &commit);
    EXPECT_EQ(field()->text(), QStringLiteral("카"));

    // Escape does what the clear button does: empty keyword, bar closed.
    press(Qt::Key_Escape);
    EXPECT_EQ(field()->text(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isFieldShown(); }));
    // The bloc's keyword is emptied as well as the field's text.
    EXPECT_TRUE(catalogBloc().pageModel().keyword.isEmpty());

    // "/" outside a text field opens it again, also where the layout types it
    // with Shift+7.
    list()->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Slash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isFieldShown() && focusIs(field()); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isFieldShown(); }));
    list()->setFocus(Qt::OtherFocusReason);
    // The event carries key 7 with Shift but the text "/", so the shortcut is matched by the typed
    // text, not by the key code.
    QKeyEvent shiftSeven(QEvent::KeyPress, Qt::Key_7, Qt::ShiftModifier, QStringLiteral("/"));
    QApplication::sendEvent(list(), &shiftSeven);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isFieldShown() && focusIs(field()); }));

    // Down goes on into the results, the first row in view ringed; Up on the
    // first row comes back.
    press(Qt::Key_Down);
    EXPECT_TRUE(focusIs(list()));
    // Entering the list rings row 0, the first row in view.
    EXPECT_EQ(list()->focusedRow(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(list()->focusedRow(), 2);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(list()->focusedRow(), 0);
    // Up on row 0 leaves the list and returns the focus to the field.
    press(Qt::Key_Up);
    EXPECT_TRUE(focusIs(field()));
}

TEST_F(DesktopApp, CtrlFFocusesTheAlwaysShownFieldInTheTopTabStyle) {
    start(/*bottomNavigation=*/false);
    // With the bottom bar off, the shell is the top tab bar.
    ASSERT_NE(dynamic_cast<TopBarNavigation*>(home()->shell()), nullptr);
    press(Qt::Key_4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedTab() == HomeTabs::kSettingsTab; }));
    press(Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F from the settings tab switches back to the catalogue tab and focuses its field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusIs(field()); }));
    EXPECT_EQ(selectedTab(), HomeTabs::kCatalogTab);
    EXPECT_TRUE(catalogPage()->searchBar()->isFieldShown());
}

TEST_F(DesktopApp, TopTabsComeBeforeThePageInTheTabOrder) {
    start(/*bottomNavigation=*/false);
    auto* shell = qobject_cast<TopBarNavigation*>(home()->shell());
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->controller(), nullptr);
    // From the tab controller one Tab lands in the search field, and Shift+Tab returns to the
    // controller.
    shell->controller()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusIs(field()));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIs(shell->controller()));
}

TEST_F(DesktopApp, RowKeysScrollLoadTheNextPageAndOpenTheFocusedCard) {
    start();
    // Tab focus on the list rings its first row.
    list()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focusIs(list()));
    EXPECT_EQ(list()->focusedRow(), 0);

    // Page Down moves the ring a screenful and the list follows it.
    press(Qt::Key_PageDown);
    // Page Down moves the ring by more than one row and scrolls the list. The ringed row's
    // rectangle must lie within the viewport.
    const int paged = list()->focusedRow();
    EXPECT_GT(paged, 1);
    EXPECT_GT(list()->offset(), 0);
    const QRect ringed = list()->rowRect(paged);
    EXPECT_GE(ringed.top(), 0);
    EXPECT_LE(ringed.bottom(), list()->viewport()->height());
    press(Qt::Key_PageUp);
    EXPECT_LT(list()->focusedRow(), paged);

    // End goes to the last row and, as a scroll to the end does, brings the next page.
    const int firstPage = list()->cardCount();
    press(Qt::Key_End);
    EXPECT_EQ(list()->focusedRow(), firstPage - 1);
    EXPECT_EQ(list()->offset(), list()->maximumOffset());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->cardCount() > firstPage; }, kLoadWaitMs));
    EXPECT_EQ(list()->focusedRow(), firstPage - 1);
    press(Qt::Key_Down);
    // Once the next page has loaded, Down goes on to its first row, index firstPage.
    EXPECT_EQ(list()->focusedRow(), firstPage);

    press(Qt::Key_Home);
    // Home scrolls back to offset 0 and rings row 0.
    EXPECT_EQ(list()->offset(), 0);
    EXPECT_EQ(list()->focusedRow(), 0);

    // Enter opens the ringed card; every back key comes home to the same ring.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    const QString cardId = list()->cards().at(2).qdCardId;
    struct Back {
        const char* name;
        std::function<void()> go;
    };
    const std::vector<Back> backs{
        {"Escape", [&] { press(Qt::Key_Escape); }},
        {"Alt+Left", [&] { press(Qt::Key_Left, Qt::AltModifier); }},
        {"Backspace", [&] { press(Qt::Key_Backspace); }},
        {"mouse back button",
         [&] { QTest::mouseClick(navigator()->currentWidget(), Qt::BackButton); }},
    };
    for (const Back& back : backs) {
        SCOPED_TRACE(back.name);
        // Space opens the card before the Backspace case and Return before the others, so both
        // open keys are used.
        press(back.name == std::string("Backspace") ? Qt::Key_Space : Qt::Key_Return);
        ASSERT_EQ(navigator()->depth(), 2);
        auto* detail = qobject_cast<CardDetailPage*>(navigator()->currentWidget());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->cardId(), cardId);
        // Each way back pops to depth 1 and puts the focus and the ring back on row 2.
        back.go();
        EXPECT_EQ(navigator()->depth(), 1);
        EXPECT_TRUE(focusIs(list()));
        EXPECT_EQ(list()->focusedRow(), 2);
    }
    // On the home screen the back keys have nothing to close.
    press(Qt::Key_Escape);
    EXPECT_EQ(navigator()->depth(), 1);

    // Other results start without a ring; Down then starts at the top.
    catalogBloc().add<CatalogEventSearchOptionChanged>(catalogueOption(QStringLiteral("체크")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return catalogBloc().state()->kind() == CatalogState::Kind::Loaded &&
                   catalogBloc().pageModel().selectedOptions.size() == 1;
        },
        kLoadWaitMs));
    // New results have no ring (-1), and Down then starts at row 0.
    EXPECT_EQ(list()->focusedRow(), -1);
    press(Qt::Key_Down);
    EXPECT_EQ(list()->focusedRow(), 0);
}

TEST_F(DesktopApp, TabKeysPickStepAndWrapAndCtrlQClosesTheWindow) {
    start();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    // Ctrl+digit picks a tab, Ctrl+Tab steps forward, and Ctrl+Shift with Tab or Backtab steps
    // back. The steps wrap: back from the catalogue tab lands on settings, and forward from
    // settings lands on the catalogue.
    const Step steps[] = {
        {Qt::Key_2, Qt::ControlModifier, HomeTabs::kMyCardTab},
        {Qt::Key_Tab, Qt::ControlModifier, HomeTabs::kExpensesTab},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, HomeTabs::kMyCardTab},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, HomeTabs::kCatalogTab},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, HomeTabs::kSettingsTab},
        {Qt::Key_Tab, Qt::ControlModifier, HomeTabs::kCatalogTab},
        {Qt::Key_3, Qt::ControlModifier, HomeTabs::kExpensesTab},
        {Qt::Key_1, Qt::ControlModifier, HomeTabs::kCatalogTab},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return selectedTab() == step.tab; }))
            << "key " << step.key << " wanted tab " << step.tab;
        // The shell's shown page must agree with the controller's selected tab.
        EXPECT_EQ(home()->shell()->shownIndex(), step.tab);
    }
    // A tab key on a pushed page goes home first.
    ASSERT_TRUE(navigator()->pushNamed(
        RouteManager::shared().getCardDetailURLString(list()->cards().at(0).qdCardId)));
    // Ctrl+4 on the detail page pops to home at once, so the depth is 1 before the tab change is
    // even awaited.
    press(Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(navigator()->depth(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedTab() == HomeTabs::kSettingsTab; }));

    press(Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q hides the window.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DesktopApp, TabVisitsTheControlsInReadingOrderWithARingAndSpaceTogglesOptions) {
    start();
    catalogPage()->searchBar()->searchButton()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited{QApplication::focusWidget()};
    // Tab is pressed until the focus returns to the starting button. The limit of 80 stops ends
    // the loop even if the focus cycle never returns.
    for (int i = 0; i < 80 && visited.size() < 80; ++i) {
        press(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == visited.front()) break;
        visited << now;
    }
    const QList<SearchOptionButton*> options = list()->optionPanel()->optionButtons();
    ASSERT_FALSE(options.isEmpty());
    // indexOf gives -1 for a widget never reached. The check that the first option was reached
    // keeps a -1 from passing the ordering comparisons above it.
    const auto at = [&](QWidget* w) { return visited.indexOf(w); };
    // Bar, options, rows, then the tab bar: the order the eye reads them in.
    EXPECT_LT(at(catalogPage()->searchBar()->searchButton()), at(options.first()));
    EXPECT_LT(at(options.first()), at(options.last()));
    EXPECT_LT(at(options.last()), at(list()));
    auto* shell = qobject_cast<DefaultTabBar*>(home()->shell());
    ASSERT_NE(shell, nullptr);
    EXPECT_LT(at(list()), at(shell->navigationBar()));
    EXPECT_GE(at(options.first()), 0);

    // Every stop shows where it is: a ring of its own, or a ringed item.
    for (QWidget* stop : visited) {
        stop->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        auto* ring = stop->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
        const bool paintsItems = stop == list() || stop == shell->navigationBar();
        EXPECT_TRUE(paintsItems || (ring && ring->isVisible()))
            << stop->metaObject()->className() << " " << qPrintable(stop->objectName());
    }

    // Space toggles the focused option on and off.
    SearchOptionButton* option = options.at(1);
    option->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return option->isSelected(); }, kLoadWaitMs));
    EXPECT_EQ(catalogBloc().pageModel().selectedOptions.size(), 1);
    // The first toggle's search must finish loading before the second press.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return catalogBloc().state()->kind() == CatalogState::Kind::Loaded; }, kLoadWaitMs));
    press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !option->isSelected(); }, kLoadWaitMs));
    EXPECT_TRUE(catalogBloc().pageModel().selectedOptions.isEmpty());
}

// --- Screen readers ----------------------------------------------------------------

QAccessibleInterface* accessible(QObject* object) {
    // Qt's accessible interface for the object, or null when Qt has none.
    return QAccessible::queryAccessibleInterface(object);
}

// The children of an interface that are painted items rather than widgets.
QList<QAccessibleInterface*> itemChildren(QAccessibleInterface* parent) {
    QList<QAccessibleInterface*> items;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        // Children with no QObject behind them are items the widget paints itself; null children
        // are skipped.
        if (child && !child->object()) items << child;
    }
    return items;
}

TEST_F(DesktopApp, ListRowsTabsAndOptionsReadTheirNamesAndStates) {
    start();
    // The painted rows are the list's children, each named by its card.
    QAccessibleInterface* listIface = accessible(list());
    ASSERT_NE(listIface, nullptr);
    EXPECT_EQ(listIface->role(), QAccessible::List);
    const QList<QAccessibleInterface*> rows = itemChildren(listIface);
    // There is one accessible item for each loaded card.
    ASSERT_EQ(rows.size(), list()->cardCount());
    const CardModel& third = list()->cards().at(2);
    EXPECT_EQ(rows[2]->role(), QAccessible::ListItem);
    EXPECT_EQ(rows[2]->text(QAccessible::Name), third.qdCardName);
    EXPECT_EQ(rows[2]->text(QAccessible::Description), third.getSummary());
    EXPECT_FALSE(rows[2]->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(rows[2]->parent(), listIface);
    // Rows come after any widget children. For example, with 3 widget children and 50 rows,
    // childCount is 53 and row 2 sits at 53 - 50 + 2 = 5.
    EXPECT_EQ(listIface->indexOfChild(rows[2]), listIface->childCount() - list()->cardCount() + 2);
    // The focused row says so, and is the list's focus child.
    list()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_TRUE(rows[2]->state().focused);
    EXPECT_FALSE(rows[1]->state().focused);
    EXPECT_EQ(listIface->focusChild(), rows[2]);
    // A row far below the view is there, but not on screen.
    EXPECT_TRUE(rows.last()->state().invisible);
    // Pressing a row through the interface opens its card.
    rows[2]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Depth 2 shows the press action opened the card as Enter does; Escape then returns home.
    ASSERT_EQ(navigator()->depth(), 2);
    press(Qt::Key_Escape);

    // Tabs: a tab list of four named tabs, the current one selected.
    auto* shell = qobject_cast<DefaultTabBar*>(home()->shell());
    ASSERT_NE(shell, nullptr);
    QAccessibleInterface* tabs = accessible(shell->navigationBar());
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    const QList<QAccessibleInterface*> tabItems = itemChildren(tabs);
    // There is one item for each home tab, and only the catalogue tab, the one shown at start, is
    // selected.
    ASSERT_EQ(tabItems.size(), HomeTabs::kCount);
    for (int i = 0; i < HomeTabs::kCount; ++i) {
        EXPECT_EQ(tabItems[i]->role(), QAccessible::PageTab);
        EXPECT_EQ(tabItems[i]->text(QAccessible::Name), HomeTabs::tabs()[size_t(i)].label);
        EXPECT_EQ(tabItems[i]->state().selected, i == HomeTabs::kCatalogTab) << i;
    }
    // Arrow keys on the focused bar pick the tab.
    shell->navigationBar()->setFocus(Qt::TabFocusReason);
    // Right and Left move the selection to the neighbouring tab.
    press(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedTab() == HomeTabs::kMyCardTab; }));
    EXPECT_TRUE(tabItems[HomeTabs::kMyCardTab]->state().selected);
    EXPECT_FALSE(tabItems[HomeTabs::kCatalogTab]->state().selected);
    press(Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedTab() == HomeTabs::kCatalogTab; }));

    // Option buttons: check boxes named by their label, checked when selected.
    SearchOptionButton* option = list()->optionPanel()->optionButtons().at(1);
    QAccessibleInterface* optionIface = accessible(option);
    // The option is unselected at first, since start() selects none. The press action selects it,
    // and its state turns checked.
    EXPECT_EQ(optionIface->role(), QAccessible::CheckBox);
    EXPECT_EQ(optionIface->text(QAccessible::Name), tagText(option->option()));
    EXPECT_TRUE(optionIface->state().checkable);
    EXPECT_FALSE(optionIface->state().checked);
    optionIface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return option->isSelected(); }, kLoadWaitMs));
    EXPECT_TRUE(optionIface->state().checked);
    // A company button is read by the company's name, not as a picture.
    SearchOptionButton* company = list()->optionPanel()->optionButtons().first();
    // The first option button is a company one, shown as a logo, and its accessible name is its
    // label.
    ASSERT_TRUE(company->isCompany());
    EXPECT_EQ(accessible(company)->text(QAccessible::Name), company->option().label);
    EXPECT_FALSE(company->option().label.isEmpty());
}

TEST_F(DesktopApp, ButtonsSwitchesAndPanelsReadInKorean) {
    start();
    // The search bar's clear and open buttons, the field and the go-to-top button each carry a
    // Korean name.
    QAccessibleInterface* clear = accessible(catalogPage()->searchBar()->clearButton());
    EXPECT_EQ(clear->role(), QAccessible::Button);
    EXPECT_EQ(clear->text(QAccessible::Name), QStringLiteral("검색어 지우기"));
    QAccessibleInterface* search = accessible(catalogPage()->searchBar()->searchButton());
    EXPECT_EQ(search->text(QAccessible::Name), QStringLiteral("카드 검색 열기"));
    EXPECT_EQ(accessible(field())->text(QAccessible::Name), QStringLiteral("카드 검색"));
    EXPECT_EQ(accessible(catalogPage()->goToTopButton())->text(QAccessible::Name),
              QStringLiteral("맨 위로"));

    // A card detail page: the back button and the issuer button.
    ASSERT_TRUE(navigator()->pushNamed(
        RouteManager::shared().getCardDetailURLString(list()->cards().at(0).qdCardId)));
    QWidget* detail = navigator()->currentWidget();
    auto* back = detail->findChild<QWidget*>(QStringLiteral("BackButton"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(accessible(back)->role(), QAccessible::Button);
    EXPECT_EQ(accessible(back)->text(QAccessible::Name), QStringLiteral("뒤로 가기"));
    // Escape pops the detail page before the tab switch.
    press(Qt::Key_Escape);

    // Settings: each switch reads its tile's title and whether it is on.
    press(Qt::Key_4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedTab() == HomeTabs::kSettingsTab; }));
    auto* settings = qobject_cast<SettingsPage*>(home()->shell()->page(HomeTabs::kSettingsTab));
    ASSERT_NE(settings, nullptr);
    const QString title = QStringLiteral("하단 네비게이션 바 사용");
    // Switches are found by their tile's title, which is also their accessible name.
    SettingsSwitch* toggle = settings->switchOf(title);
    ASSERT_NE(toggle, nullptr);
    QAccessibleInterface* toggleIface = accessible(toggle);
    EXPECT_EQ(toggleIface->role(), QAccessible::CheckBox);
    EXPECT_EQ(toggleIface->text(QAccessible::Name), title);
    // Checked, since start() saved the bottom navigation bar as on.
    EXPECT_TRUE(toggleIface->state().checked);
    // The switch takes Tab focus and shows its ring child when focused.
    EXPECT_TRUE(toggle->focusPolicy() & Qt::TabFocus);
    auto* ring = toggle->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    toggle->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ring->isVisible());
}

TEST(PanelsForScreenReaders, ErrorAndLoadingPanelsReadTheirTexts) {
    FreshStore store;
    // Built without an app. The error panel's accessible name joins the given message with a fixed
    // follow-up sentence.
    std::unique_ptr<QWidget> error(
        UIUtils::instance().buildGlobalErrorWidget([] {}, QStringLiteral("서버 오류"), true));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(error.get())->text(QAccessible::Name),
              QStringLiteral("서버 오류 잠시 후에 다시 시도해보세요."));
    // Its retry link is a TapArea that reads as a button.
    auto* retry = error->findChild<TapArea*>(QStringLiteral("RetryLink"));
    ASSERT_NE(retry, nullptr);
    QAccessibleInterface* retryIface = QAccessible::queryAccessibleInterface(retry);
    EXPECT_EQ(retryIface->role(), QAccessible::Button);
    EXPECT_EQ(retryIface->text(QAccessible::Name), QStringLiteral("다시 시도"));

    std::unique_ptr<QWidget> loading(UIUtils::instance().buildLoadingIndicatorWidget());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(loading.get())->text(QAccessible::Name),
              QStringLiteral("데이터를 로딩중입니다. 잠시만 기다려 주세요."));
    // The loading panel's indicator reads as a busy progress bar.
    auto* indicator = loading->findChild<ProgressIndicator*>();
    ASSERT_NE(indicator, nullptr);
    QAccessibleInterface* indicatorIface = QAccessible::queryAccessibleInterface(indicator);
    EXPECT_EQ(indicatorIface->role(), QAccessible::ProgressBar);
    EXPECT_TRUE(indicatorIface->state().busy);
}

}  // namespace
