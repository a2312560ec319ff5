/*
 * Tests the home controller that tracks the selected tab. The fixture resets the shared route
 * manager before and after each test, because the controller reads the start path from it and tab
 * changes write back into it. Every stateChanged emission is recorded, so tests compare the
 * sequence of selected indexes. Events passed to add() are queued and take effect only once
 * settle() flushes posted events.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "home_bloc.h"
#include "route_manager.h"

namespace quendra {
namespace {

// A fresh controller whose delivered states are recorded.
class HomeBlocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The route manager is a shared singleton; resetting it keeps a path left by an earlier
        // test from deciding this test's init tab.
        RouteManager::shared().resetForTesting();
        bloc = std::make_unique<HomeBloc>();
        // Stores the state pointer after each change; indexes() maps these to selected indexes in
        // emission order.
        QObject::connect(bloc.get(), &BlocBase::stateChanged,
                         [this] { states.push_back(bloc->state()); });
    }
    void TearDown() override { RouteManager::shared().resetForTesting(); }

    // Events are handled on the event loop after add() returns.
    void settle() { QCoreApplication::sendPostedEvents(); }

    std::vector<int> indexes() const {
        std::vector<int> out;
        for (const auto& state : states) out.push_back(state->selectedIndex());
        return out;
    }

    std::unique_ptr<HomeBloc> bloc;
    std::vector<HomeBloc::StatePtr> states;
};

TEST_F(HomeBlocTest, StartsWithNoTabChosen) {
    // Before any event the state is already a tab-changed state, with index -1.
    EXPECT_EQ(bloc->state()->selectedIndex(), -1);
    EXPECT_EQ(bloc->state()->toString(), "Instance of 'HomeStateTabChanged'");
    EXPECT_EQ(bloc->className(), "HomeBloc");
    EXPECT_EQ(bloc->currentIndex(), -1);
}

TEST_F(HomeBlocTest, InitPicksTheTabFromTheStartPath) {
    // Matching is by prefix: "/benefitx" and "/settingsx" still reach their tabs, "/mx" and "/m1"
    // reach tab 1, and anything matched by none of the tab patterns falls to tab 0.
    const std::vector<std::pair<QString, int>> cases = {
        {"/", 0},         {"/card", 0},     {"/zzz", 0},         {"/my", 1},
        {"/mx", 1},       {"/m1", 1},       {"/my/detail/7", 1}, {"/benefit", 2},
        {"/benefitx", 2}, {"/settings", 3}, {"/settingsx", 3},
    };
    for (const auto& [path, tab] : cases) {
        SCOPED_TRACE(path.toStdString());
        // A fresh controller for each case, since a stored tab would override the path.
        HomeBloc fresh;
        RouteManager::shared().updateCurrentPath(path);
        fresh.add<HomeEventInit>();
        EXPECT_EQ(fresh.state()->selectedIndex(), -1);  // not handled inside add()
        settle();
        EXPECT_EQ(fresh.state()->selectedIndex(), tab);
        EXPECT_EQ(fresh.currentIndex(), tab);
    }
}

TEST_F(HomeBlocTest, StartRouteSettingsOpensOnTheSettingsTab) {
    // The start route reaches the route generator before the init event is handled.
    ASSERT_TRUE(RouteManager::shared().getPageRoute(RouteSettings{"/settings", {}}));
    bloc->add<HomeEventInit>();
    settle();
    EXPECT_EQ(indexes(), std::vector<int>{3});
}

TEST_F(HomeBlocTest, TapOnAnotherTabEmitsItAndRecordsItsPath) {
    bloc->add<HomeEventInit>();
    bloc->add<HomeEventTabChanged>(2);
    bloc->add<HomeEventTabChanged>(1);
    settle();
    // Init emits 0 from the reset path, then each tap emits its own index; the last tap writes
    // "/my" as the current path.
    EXPECT_EQ(indexes(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(RouteManager::shared().currentPath(), "/my");
}

TEST_F(HomeBlocTest, TapOnTheSelectedTabEmitsNothingAndKeepsThePath) {
    bloc->add<HomeEventInit>();
    bloc->add<HomeEventTabChanged>(2);
    settle();
    states.clear();
    RouteManager::shared().updateCurrentPath("/elsewhere");
    // This equals the stored tab, so no state is emitted and the hand-set path is not overwritten.
    bloc->add<HomeEventTabChanged>(2);
    settle();
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(RouteManager::shared().currentPath(), "/elsewhere");
}

TEST_F(HomeBlocTest, InitAgainReEmitsTheStoredTab) {
    bloc->add<HomeEventInit>();
    bloc->add<HomeEventTabChanged>(1);
    settle();
    // A tab is chosen already: the path no longer decides.
    RouteManager::shared().updateCurrentPath("/settings");
    bloc->add<HomeEventInit>();
    settle();
    EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 1}));
    // Each state is a new object, delivered even for the same tab.
    EXPECT_NE(states[1], states[2]);
}

TEST_F(HomeBlocTest, ReloadShowsTheSettingsTabWithoutChangingTheStoredOne) {
    bloc->add<HomeEventInit>();
    bloc->add<HomeEventHotReload>();
    bloc->add<HomeEventHotReload>();
    settle();
    // Each reload emits index 3 as a reload state while the stored tab stays 0.
    EXPECT_EQ(indexes(), (std::vector<int>{0, 3, 3}));
    EXPECT_EQ(states.back()->toString(), "Instance of 'HomeStateReload'");
    EXPECT_EQ(bloc->currentIndex(), 0);

    // The stored tab is still 0: tapping it emits nothing, tapping 3 emits.
    states.clear();
    bloc->add<HomeEventTabChanged>(0);
    settle();
    EXPECT_TRUE(states.empty());
    bloc->add<HomeEventTabChanged>(3);
    settle();
    EXPECT_EQ(indexes(), std::vector<int>{3});
    // After a real tap the state type is tab-changed again, not reload.
    EXPECT_EQ(states.back()->toString(), "Instance of 'HomeStateTabChanged'");
}

}  // namespace
}  // namespace quendra
