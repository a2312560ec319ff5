/*
 * Tests the home page and its tab shell through an application environment that holds the
 * controller, routes, tab registry, preferences and navigator. The page builds its shell from the
 * navigation-style preference, either a bottom bar (DefaultTabBar) or a top tab bar
 * (TopBarNavigation), and the shell shows the page of the tab the controller selects. Tab pages
 * come from per-index factories and are made only when first shown or asked for. A hot-reload
 * event re-reads preferences: a style switch replaces the shell and its pages, while a theme
 * change keeps them. tapTab and reloadWith both end with settle(), so queued controller events are
 * handled before any assertion.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <array>

#include "default_tab_bar.h"
#include "expenses_page.h"
#include "home_page.h"
#include "settings_page.h"
#include "shared_widgets.h"
#include "support/app_environment.h"
#include "support/printers.h"
#include "title_bar.h"
#include "top_bar_navigation.h"

namespace quendra {
namespace {

using quendra::testing::AppEnvironment;

class HomePageTest : public ::testing::Test {
protected:
    // A tap on tab `index` of whichever bar the shell shows.
    void tapTab(HomePage* home, int index) {
        // Clicks the centre of the tab's rectangle on whichever bar type the shell has; any other
        // shell type gets no click, but events still settle.
        if (auto* shell = qobject_cast<DefaultTabBar*>(home->shell())) {
            BottomNavigationBar* bar = shell->navigationBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(index).center());
        } else if (auto* shell = qobject_cast<TopBarNavigation*>(home->shell())) {
            TopTabBar* bar = shell->controller();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        }
        AppEnvironment::settle();
    }

    void reloadWith(const std::function<void()>& change) {
        // The preference change comes first, so the reload event reads the new values.
        change();
        env.home().add<HomeEventHotReload>();
        AppEnvironment::settle();
    }

    AppEnvironment env;
};

TEST_F(HomePageTest, FirstStartShowsTheBottomBarOnTabZeroAfterTheInitEvent) {
    auto* home = env.newHomePage();
    // Before the init event the shell is an empty box.
    ASSERT_TRUE(home->shell());
    // The shell exists but shows nothing, with index -1, until the init event is handled.
    EXPECT_FALSE(home->shell()->isContentVisible());
    EXPECT_EQ(home->shell()->shownIndex(), -1);

    // Showing the window and settling delivers the init event; with default preferences this gives
    // the bottom-bar shell on tab 0.
    env.showWindow(home);
    AppEnvironment::settle();
    auto* shell = qobject_cast<DefaultTabBar*>(home->shell());
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->shownIndex(), 0);
    EXPECT_TRUE(shell->navigationBar()->isVisible());
    EXPECT_EQ(shell->navigationBar()->currentIndex(), 0);
    EXPECT_EQ(shell->navigationBar()->selectedColor(), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(env.tabs.selectedIndex(), 0);
    // The stack has an entry for each of the four tabs, even though only the shown page has been
    // made.
    EXPECT_EQ(shell->pageStack()->count(), 4);
}

TEST_F(HomePageTest, TabsKeepTheirPagesAliveAndRecordTheTabPath) {
    HomePage* home = env.showHome();
    HomeShell* shell = home->shell();
    std::vector<QWidget*> pages;
    // page(i) makes any missing page, so all four exist before tapping; indexes 2 and 3 hold the
    // expenses and settings pages.
    for (int i = 0; i < 4; ++i) pages.push_back(shell->page(i));
    ASSERT_TRUE(qobject_cast<ExpensesPage*>(pages[2]));
    ASSERT_TRUE(qobject_cast<SettingsPage*>(pages[3]));

    // The order 2, 3, 1, 0 visits every tab and ends back at 0; each tap must update the
    // controller, shell, current path and tab registry together.
    for (int tab : {2, 3, 1, 0}) {
        tapTab(home, tab);
        EXPECT_EQ(env.home().state()->selectedIndex(), tab);
        EXPECT_EQ(shell->shownIndex(), tab);
        EXPECT_EQ(env.routes.currentPath(), RouteManager::tabPaths()[size_t(tab)]);
        EXPECT_EQ(env.tabs.selectedIndex(), tab);
    }
    // Tapping never rebuilds the shell or replaces its pages.
    EXPECT_EQ(home->shell(), shell);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shell->page(i), pages[size_t(i)]);
}

TEST_F(HomePageTest, TabPagesAreMadeWhenFirstShownAndThenKept) {
    std::array<int, 4> made{};
    for (int i = 0; i < 4; ++i) {
        // Each factory counts its calls, so the array shows which pages were made and how often.
        env.tabs.setPageFactory(i, [&made, i] {
            ++made[size_t(i)];
            return new QLabel(QString::number(i));
        });
    }
    auto* home = env.newHomePage();
    // Before the init event no tab is chosen, and no page is made.
    EXPECT_EQ(made, (std::array<int, 4>{0, 0, 0, 0}));
    env.showWindow(home);
    AppEnvironment::settle();
    HomeShell* shell = home->shell();
    // Only tab 0, shown after init, is made, yet the stack count is already 4.
    EXPECT_EQ(made, (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(shell->pageStack()->count(), 4);

    // Taps 2, 0, 2, 3: revisiting 0 and 2 makes nothing new, so the counts end at 1, 0, 1, 1 and
    // tab 1 is never shown.
    for (int tab : {2, 0, 2, 3}) tapTab(home, tab);
    EXPECT_EQ(made, (std::array<int, 4>{1, 0, 1, 1}));
    EXPECT_FALSE(shell->isPageCreated(1));
    auto* shown = qobject_cast<QLabel*>(shell->pageStack()->currentWidget());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), "3");
    EXPECT_TRUE(shown->isVisible());

    // Asked for, a page is made in its place without being shown.
    QWidget* myCards = shell->page(1);
    ASSERT_TRUE(myCards);
    EXPECT_EQ(made[1], 1);
    EXPECT_TRUE(shell->isPageCreated(1));
    EXPECT_EQ(shell->pageStack()->indexOf(myCards), 1);
    EXPECT_EQ(shell->pageStack()->currentWidget(), shown);
    EXPECT_FALSE(myCards->isVisible());
    EXPECT_EQ(shell->page(1), myCards);
    // Index 4 is past the four tabs, so page() returns null.
    EXPECT_EQ(shell->page(4), nullptr);

    tapTab(home, 1);
    EXPECT_EQ(shell->pageStack()->currentWidget(), myCards);
    EXPECT_TRUE(myCards->isVisible());
    // Showing tab 1 reuses the page that page(1) made, so its count stays at 1.
    EXPECT_EQ(made, (std::array<int, 4>{1, 1, 1, 1}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(qobject_cast<QLabel*>(shell->page(i))->text(), QString::number(i));
    }
}

TEST_F(HomePageTest, AStyleSwitchMakesOnlyTheShownPageOfTheNewShell) {
    std::array<int, 4> made{};
    for (int i = 0; i < 4; ++i) {
        env.tabs.setPageFactory(i, [&made, i] {
            ++made[size_t(i)];
            return new QLabel(QString::number(i));
        });
    }
    HomePage* home = env.showHome();
    tapTab(home, 2);
    // Switching to the top style replaces the shell, and the reload shows tab 3.
    reloadWith([this] { env.preferences().setUseBottomNavigationBar(false); });
    ASSERT_TRUE(qobject_cast<TopBarNavigation*>(home->shell()));
    // The reload shows the settings tab: its page is the new shell's first.
    EXPECT_EQ(made, (std::array<int, 4>{1, 0, 1, 1}));
    EXPECT_EQ(home->shell()->shownIndex(), 3);
    EXPECT_FALSE(home->shell()->isPageCreated(2));
}

TEST_F(HomePageTest, TapOnTheSelectedTabChangesNothing) {
    HomePage* home = env.showHome();
    tapTab(home, 2);
    int states = 0;
    QObject::connect(&env.home(), &BlocBase::stateChanged, [&] { ++states; });
    // The path is set by hand so that a second write of the benefit path would be visible.
    env.routes.updateCurrentPath("/benefit-unchanged");
    tapTab(home, 2);
    EXPECT_EQ(states, 0);
    EXPECT_EQ(env.routes.currentPath(), "/benefit-unchanged");
}

TEST_F(HomePageTest, TopTabStyleShowsBoldTabsWithThePrimaryIndicator) {
    env.preferences().setUseBottomNavigationBar(false);
    HomePage* home = env.showHome();
    auto* shell = qobject_cast<TopBarNavigation*>(home->shell());
    ASSERT_TRUE(shell);
    // getController builds the bar on its first call; later calls return the same object.
    TopTabBar* tabs = shell->getController();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs, shell->getController());  // made once
    EXPECT_EQ(tabs->length(), 4);
    EXPECT_EQ(tabs->index(), 0);
    EXPECT_EQ(tabs->indicatorColor(), QColor(0x4C, 0xAF, 0x50));
    EXPECT_FALSE(home->findChild<BottomNavigationBar*>());

    tapTab(home, 3);
    EXPECT_EQ(tabs->index(), 3);
    EXPECT_EQ(shell->shownIndex(), 3);
    // In this style the tab bar is the pages' top: no title bars of their own.
    EXPECT_FALSE(shell->page(2)->findChild<TitleBar*>());
    EXPECT_FALSE(shell->page(3)->findChild<TitleBar*>());
}

TEST_F(HomePageTest, SwitchingTheStyleRebuildsTheShellOnTheSettingsTab) {
    HomePage* home = env.showHome();
    tapTab(home, 3);
    // The QPointer turns null once the old settings page is destroyed together with the old shell.
    QPointer<QWidget> oldSettings = home->shell()->page(3);

    reloadWith([this] { env.preferences().setUseBottomNavigationBar(false); });
    auto* top = qobject_cast<TopBarNavigation*>(home->shell());
    ASSERT_TRUE(top);
    // Counts the shells built so far: the initial bottom shell and this top one.
    EXPECT_EQ(home->shellCount(), 2);
    EXPECT_EQ(top->shownIndex(), 3);
    EXPECT_EQ(top->controller()->index(), 3);
    // Four new pages; the old ones are gone.
    EXPECT_TRUE(oldSettings.isNull());
    EXPECT_FALSE(top->page(3)->findChild<TitleBar*>());

    reloadWith([this] { env.preferences().setUseBottomNavigationBar(true); });
    auto* bottom = qobject_cast<DefaultTabBar*>(home->shell());
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->shownIndex(), 3);
    EXPECT_EQ(bottom->navigationBar()->currentIndex(), 3);
    // After switching back, only one shell remains a child of the page: the replaced shells are
    // gone.
    EXPECT_EQ(home->findChildren<HomeShell*>().size(), 1);
}

TEST_F(HomePageTest, ThemeChangeInTheTopStyleKeepsTheShellItsPagesAndTheSettingsTab) {
    env.preferences().setUseBottomNavigationBar(false);
    HomePage* home = env.showHome();
    tapTab(home, 3);
    HomeShell* shell = home->shell();
    QWidget* settings = shell->page(3);

    // A theme change keeps the same shell and pages; only the indicator takes the new theme's
    // colour.
    reloadWith([this] { env.preferences().setThemeId(1); });
    EXPECT_EQ(home->shell(), shell);
    EXPECT_EQ(shell->page(3), settings);
    auto* top = qobject_cast<TopBarNavigation*>(shell);
    EXPECT_EQ(top->controller()->index(), 3);
    EXPECT_EQ(shell->shownIndex(), 3);
    EXPECT_EQ(top->controller()->indicatorColor(), QColor(0xCE, 0x2D, 0x27));
}

TEST_F(HomePageTest, OpenRoutesStayOpenAcrossAReload) {
    env.routes.setCardDetailPageBuilder([](const QString& id) { return new QLabel(id); });
    HomePage* home = env.showHome();
    // Depth becomes 2: the home widget plus the card detail page made by the builder above.
    ASSERT_TRUE(env.navigator->pushNamed("/card/detail/42"));
    reloadWith([this] { env.preferences().setUseBottomNavigationBar(false); });
    // The reload rebuilds only the home page's shell; the navigator's stack and its home widget
    // stay.
    EXPECT_EQ(env.navigator->depth(), 2);
    EXPECT_EQ(env.navigator->home(), home);
    EXPECT_EQ(qobject_cast<QLabel*>(env.navigator->currentWidget())->text(), "42");
}

TEST_F(HomePageTest, StartPathOpensItsTabThroughAPushedHomeRoute) {
    const std::vector<std::pair<QString, int>> cases = {
        {"/settings", 3}, {"/benefit", 2}, {"/my", 1}, {"/mine", 1}, {"/unknown", 0}};
    for (const auto& [path, tab] : cases) {
        SCOPED_TRACE(path.toStdString());
        // A new environment for each path, so no tab or route from an earlier case carries over.
        AppEnvironment start;
        auto* home = start.newHomePage();
        // The route generator sees the first route before the init event is handled.
        start.showWindow(home, QSize(800, 600),
                         [&] { EXPECT_TRUE(start.navigator->pushNamed(path)); });
        // The push runs while the window is shown, so the home name sets the current path before
        // init is settled; "/mine" matches the my pattern and "/unknown" falls to tab 0.
        AppEnvironment::settle();
        EXPECT_EQ(start.navigator->depth(), 2);
        auto* pushed = qobject_cast<HomePage*>(start.navigator->currentWidget());
        ASSERT_TRUE(pushed);
        EXPECT_EQ(pushed->shell()->shownIndex(), tab);
        // The root home page shows the same tab as the pushed one.
        EXPECT_EQ(home->shell()->shownIndex(), tab);
    }
}

TEST_F(HomePageTest, PluggedTabPagesReplaceTheWaitingPanel) {
    HomePage* first = env.showHome();
    // With no factory set, tab 0 holds a waiting panel made of labels.
    auto* waiting = first->shell()->page(0);
    EXPECT_FALSE(waiting->findChildren<QLabel*>().isEmpty());

    env.tabs.setPageFactory(0, [] { return new QLabel("catalogue"); });
    env.tabs.setPageFactory(1, [] { return new QLabel("my cards"); });
    // Index 7 has no tab, so this factory is never used.
    env.tabs.setPageFactory(7, [] { return new QLabel("ignored"); });
    // A new home page is made so that its pages come from the factories just set.
    auto* second = env.newHomePage();
    second->show();
    auto* catalogue = qobject_cast<QLabel*>(second->shell()->page(0));
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->text(), "catalogue");
    EXPECT_EQ(qobject_cast<QLabel*>(second->shell()->page(1))->text(), "my cards");
    delete second;
}

TEST_F(HomePageTest, ExpensesPageTitleFollowsTheNavigationStyleAboveItsBody) {
    auto titleOf = [](ExpensesPage& page) {
        return page.titleBar() ? page.titleBar()->title() : QString();
    };
    auto* body = new QLabel(QStringLiteral("analysis"));
    // In the bottom style the expenses page builds its own title bar and takes the given body as
    // its child.
    ExpensesPage bottomStyle(env.preferences(), body);
    EXPECT_EQ(titleOf(bottomStyle), "지출 분석");
    EXPECT_FALSE(bottomStyle.titleBar()->hasBackButton());
    // The back button (hidden); no "⋮" while the body offers no actions.
    EXPECT_EQ(bottomStyle.titleBar()->findChildren<TapArea*>().size(), 1);
    EXPECT_EQ(bottomStyle.body(), body);
    EXPECT_EQ(body->parentWidget(), &bottomStyle);
    // The title bar sits above the body.
    auto* layout = qobject_cast<QVBoxLayout*>(bottomStyle.layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->indexOf(bottomStyle.titleBar()), 0);
    EXPECT_EQ(layout->indexOf(body), 1);

    env.preferences().setUseBottomNavigationBar(false);
    // In the top style no title bar is built, and a null body still yields a body widget.
    ExpensesPage topStyle(env.preferences(), nullptr);
    EXPECT_FALSE(topStyle.titleBar());
    EXPECT_TRUE(topStyle.body());
    env.preferences().setUseBottomNavigationBar(true);
    // applyPreferences after switching back adds the title bar to the existing page.
    topStyle.applyPreferences();
    EXPECT_EQ(titleOf(topStyle), "지출 분석");
}

}  // namespace
}  // namespace quendra
