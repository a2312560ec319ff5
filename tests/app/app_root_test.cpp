/*
 * Builds the whole application from AppStart into a plain window and checks what the root does at
 * start-up. It covers which controllers the registry creates at once or on first lookup, their
 * registration order, how the frame's build count follows the home controller's states, and how
 * the first route chooses tab and stack depth. Other tests hold the catalogue search and the
 * connectivity subscription back until the first painted frame, apply a theme change only after
 * the next frame, and follow a link from the expenses tab to the card ranking page. Each test gets
 * a fresh app from run.start(), and TearDown destroys it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "accessibility.h"
#include "app.h"
#include "app_services.h"
#include "app_test_support.h"
#include "app_utils.h"
#include "box_store.h"
#include "card_compare_bloc.h"
#include "card_detail_bloc.h"
#include "card_ranking_bloc.h"
#include "card_ranking_page.h"
#include "card_repository.h"
#include "catalog_bloc.h"
#include "firebase_options.h"
#include "first_frame_watch.h"
#include "home_bloc.h"
#include "home_page.h"
#include "my_card_bloc.h"
#include "my_card_detail_bloc.h"
#include "my_card_list_bloc.h"
#include "my_card_repository.h"
#include "navigator.h"
#include "route_manager.h"
#include "shared_widgets.h"
#include "spending_bloc.h"
#include "spending_page.h"
#include "support/app_environment.h"
#include "support/fake_engine.h"
#include "support/printers.h"
#include "support/test_support.h"
#include "which_card_bloc.h"

using namespace quendra;

namespace {

class AppRootTest : public ::testing::Test {
protected:
    void SetUp() override { window.resize(400, 600); }
    // The app is destroyed first, while the window it built into and the run's engine and folder
    // still exist.
    void TearDown() override { app.reset(); }
    HomeBloc& home() { return app->registry().lookup<HomeBloc>(); }
    // Reads the home controller's selected tab, which is -1 until its init event has been handled.
    int selectedIndex() { return home().state()->selectedIndex(); }

    quendra::testing::AppStart run;
    QWidget window;
    // Members are initialised in declaration order, so run exists before this initializer calls
    // run.start().
    std::unique_ptr<App> app = run.start();
};

TEST_F(AppRootTest, HomeControllerIsCreatedAtOnceAndTheFrameFollowsItsStates) {
    app->build(&window);
    ASSERT_TRUE(app->registry().isCreated<HomeBloc>());
    // The init event is handled after the first build.
    EXPECT_EQ(selectedIndex(), -1);
    EXPECT_EQ(app->frame()->buildCount(), 1);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("카드정보 '퀜드라'"));
    EXPECT_EQ(QLocale().name(), "en_US");

    // Each handled state rebuilds the frame once: the init event brings the count to 2, and the
    // tab change below brings it to 3.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedIndex() == 0; }, 1000));
    EXPECT_EQ(app->frame()->buildCount(), 2);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0x4C, 0xAF, 0x50));

    home().add<HomeEventTabChanged>(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedIndex() == 2; }, 1000));
    EXPECT_EQ(app->frame()->buildCount(), 3);
}

// A connectivity service that always reports Wifi and only counts subscriptions. The callback is
// dropped, so no change is ever delivered.
class CountingConnectivity : public engine::ConnectivityService {
public:
    engine::ConnectionKind currentKind() const override { return engine::ConnectionKind::Wifi; }
    void subscribe(std::function<void(engine::ConnectionKind)>) override { ++subscriptions; }
    int subscriptions = 0;
};

TEST_F(AppRootTest, TheFirstSearchAndTheConnectivityWatchWaitForTheFirstFrame) {
    auto connectivity = std::make_shared<CountingConnectivity>();
    // Registered before build, so the connectivity watch the app starts later subscribes to this
    // counter.
    run.engine.add("ConnectivityPlugin", connectivity);
    window.show();
    app->build(&window);
    CatalogBloc& catalog = app->registry().lookup<CatalogBloc>();
    // The spy is attached after build, so any state change it records comes from the first search.
    QSignalSpy catalogStates(&catalog, &BlocBase::stateChanged);
    FirstFrameWatch* firstFrame = app->firstFrame();
    ASSERT_TRUE(firstFrame);
    // Until the shown page has been painted: no search, no platform watch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedIndex() == 0; }, 5000));
    EXPECT_FALSE(firstFrame->isDone());
    EXPECT_EQ(catalogStates.count(), 0);
    EXPECT_EQ(connectivity->subscriptions, 0);

    // framePainted tells a real paint apart from the watch ending on its time limit, and the shown
    // window must give a real paint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstFrame->isDone(); }, 10000));
    EXPECT_TRUE(firstFrame->framePainted());
    // The search starts only now, so the catalogue's first state change is awaited here.
    ASSERT_TRUE(catalogStates.wait(5000));
    EXPECT_EQ(connectivity->subscriptions, 1);
    // Asked again (a second frame, another window), the watch is not doubled.
    app->preferences().watchConnectivity();
    EXPECT_EQ(connectivity->subscriptions, 1);
}

TEST_F(AppRootTest, ControllersAreCreatedOnFirstLookup) {
    app->build(&window);
    EXPECT_FALSE(app->registry().isCreated<MyCardDetailBloc>());
    // The first lookup creates the controller; later lookups return the same object.
    MyCardDetailBloc& first = app->registry().lookup<MyCardDetailBloc>();
    EXPECT_EQ(&first, &app->registry().lookup<MyCardDetailBloc>());
    EXPECT_TRUE(app->registry().isCreated<MyCardDetailBloc>());
    // The catalogue's first search starts with the home screen, whichever tab
    // it opens on; a tab page, and the controller it looks up, comes when the
    // tab is first shown (or the page asked for), and loads nothing until shown.
    EXPECT_TRUE(app->registry().isCreated<CatalogBloc>());
    EXPECT_FALSE(app->registry().isCreated<MyCardBloc>());
    auto* homePage = qobject_cast<HomePage*>(app->frame()->navigator()->home());
    ASSERT_TRUE(homePage && homePage->shell());
    EXPECT_FALSE(homePage->shell()->isPageCreated(HomeTabs::kMyCardTab));
    // Asking the shell for the tab page creates it, and with it the controller it looks up, which
    // is still in its init state.
    ASSERT_TRUE(homePage->shell()->page(HomeTabs::kMyCardTab));
    EXPECT_TRUE(app->registry().isCreated<MyCardBloc>());
    EXPECT_TRUE(
        dynamic_cast<const MyCardStateInit*>(app->registry().lookup<MyCardBloc>().state().get()));
    const auto order = app->registry().registrationOrder();
    // Gives the position of a type in the registration order. A type never registered gives
    // order.size(), 12 here, which fails every index check below.
    const auto at = [&](const std::type_info& type) {
        return std::find(order.begin(), order.end(), std::type_index(type)) - order.begin();
    };
    EXPECT_EQ(at(typeid(CatalogBloc)), 0);
    EXPECT_EQ(at(typeid(HomeBloc)), 1);
    EXPECT_EQ(at(typeid(CardDetailBloc)), 7);
    // The expenses and card-advisor controllers come after the eight, and
    // load nothing until asked.
    EXPECT_EQ(at(typeid(SpendingBloc)), 8);
    EXPECT_EQ(at(typeid(CardRankingBloc)), 9);
    EXPECT_EQ(at(typeid(CardCompareBloc)), 10);
    EXPECT_EQ(at(typeid(WhichCardBloc)), 11);
    EXPECT_EQ(order.size(), 12u);
    EXPECT_EQ(app->registry().lookup<WhichCardBloc>().state()->kind(),
              WhichCardState::Kind::Initial);
    EXPECT_TRUE(dynamic_cast<const SpendingStateInit*>(
        app->registry().lookup<SpendingBloc>().state().get()));
    // The my-card controllers are registered in a fixed chain between the home controller and
    // MyCardBloc.
    EXPECT_LT(at(typeid(HomeBloc)), at(typeid(MyCardDetailBloc)));
    EXPECT_LT(at(typeid(MyCardDetailBloc)), at(typeid(MyCardApprovalListBloc)));
    EXPECT_LT(at(typeid(MyCardApprovalListBloc)), at(typeid(MyCardBenefitListBloc)));
    EXPECT_LT(at(typeid(MyCardBenefitListBloc)), at(typeid(MyCardBenefitDetailListBloc)));
    EXPECT_LT(at(typeid(MyCardBenefitDetailListBloc)), at(typeid(MyCardBloc)));
}

TEST_F(AppRootTest, ThemeChangeWithHotReloadRethemesAfterTheNextFrame) {
    window.show();
    app->build(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedIndex() == 0; }, 1000));
    Navigator* navigator = app->frame()->navigator();
    const int buildsBefore = app->frame()->buildCount();

    // Theme id set and reload asked for. The reload waits for a frame, so processing events alone
    // must leave the build count unchanged.
    app->preferences().setThemeId(1);
    app->preferences().hotReload();
    QCoreApplication::processEvents();
    // Nothing happens until a frame is drawn.
    EXPECT_EQ(app->frame()->buildCount(), buildsBefore);
    // update() schedules a paint, which lets the deferred reload run. The result is one rebuild, a
    // reload state and the new palette.
    window.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedIndex() == 3; }, 2000));
    EXPECT_NE(std::dynamic_pointer_cast<const HomeStateReload>(home().state()), nullptr);
    EXPECT_EQ(app->frame()->buildCount(), buildsBefore + 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0xCE, 0x2D, 0x27));
    // The navigator survives the rebuild.
    EXPECT_EQ(app->frame()->navigator(), navigator);
    EXPECT_EQ(AppUtils::navigatorState().data(), navigator);
}

TEST_F(AppRootTest, HotReloadWithoutNavigatorDoesNothing) {
    // With the shared navigator state cleared, the reload handler below must never reach its
    // lookup.
    AppUtils::navigatorState() = nullptr;
    BlocRegistry registry;
    int created = 0;
    // This test's own registry counts creations; a lookup from the handler would create a HomeBloc
    // and raise created.
    registry.registerFactory<HomeBloc>([&] {
        ++created;
        return std::make_unique<HomeBloc>(app->routes());
    });
    app->preferences().setHotReloadHandler(
        [&] { registry.lookup<HomeBloc>().add<HomeEventHotReload>(); });
    window.show();
    app->preferences().hotReload();
    window.update();
    // The reload's turn came after the frame, and found no navigator.
    ASSERT_TRUE(quendra::testing::waitForFrameCallbacks(window));
    EXPECT_EQ(created, 0);
    // The handler captures this test's locals by reference, so it is removed before they go out of
    // scope.
    app->preferences().setHotReloadHandler(nullptr);
}

TEST_F(AppRootTest, FirstRouteBecomesTheCurrentPathBeforeTheHomeControllerStarts) {
    struct Case {
        const char* route;
        int tab;
        int stackDepth;
    };
    // Each case gives the first route, the expected tab and the navigator depth. A route other
    // than "/" leaves a page above home, hence depth 2, and the unknown route lands on the first
    // tab.
    const Case cases[] = {
        {"/settings", 3, 2}, {"/benefit", 2, 2}, {"/my", 1, 2}, {"/", 0, 1}, {"/unknown", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        app.reset();  // one run at a time on the store
        app = run.start();
        // The route is given at build, before the home controller handles its init event, so its
        // first selected tab already follows the route.
        app->build(&window, c.route);
        // An index of 0 or more means the init event has been handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return selectedIndex() >= 0; }, 1000));
        EXPECT_EQ(selectedIndex(), c.tab);
        EXPECT_EQ(app->frame()->navigator()->depth(), c.stackDepth);
        // The catalogue searches from the start, whichever tab is shown.
        EXPECT_TRUE(app->registry().isCreated<CatalogBloc>());
        app.reset();
    }
}

// The expenses analysis links to the cards priced against the same spending.
TEST_F(AppRootTest, TheExpensesTabOpensTheCardsPricedForTheUsersSpending) {
    window.resize(800, 720);
    window.show();
    app->build(&window, QStringLiteral("/benefit"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedIndex() == 2; }, 1000));
    TapArea* link = nullptr;
    // The spending page and its links appear after the tab is shown. The search therefore repeats
    // until a TapArea whose accessible text is the ranking page's title exists; if several match,
    // the last one found wins.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (auto* page : window.findChildren<SpendingPage*>()) {
            for (auto* area : page->findChildren<TapArea*>()) {
                if (accessibleTextOf(area) == CardRankingPage::kTitle) link = area;
            }
        }
        return link != nullptr;
    }));
    Navigator* navigator = app->frame()->navigator();
    const int depth = navigator->depth();
    // The click must push exactly one route, the card ranking page.
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->depth() == depth + 1; }));
    EXPECT_EQ(navigator->routeNames().last(), QStringLiteral("/card/recommend"));
    EXPECT_TRUE(qobject_cast<CardRankingPage*>(navigator->currentWidget()));
}

}  // namespace
