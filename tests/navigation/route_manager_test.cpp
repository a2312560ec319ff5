/*
 * Tests the route manager: how a route name maps to a route kind and whether getPageRoute yields a
 * page route, how detail URLs are built and parsed, how tab indexes set the current path, and how
 * a Navigator uses the manager as its route generator. Page builders are set per kind and run only
 * when a route's buildPage() is called. Resolving a home name also records it as the current path.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "navigator.h"
#include "route_manager.h"

namespace quendra {
namespace {

using RouteKind = RouteManager::RouteKind;

class RouteManagerTest : public ::testing::Test {
protected:
    // Each test gets its own manager instead of the shared one, so the current path starts at "/".
    RouteManager routes;
};

TEST_F(RouteManagerTest, ResolvesNamesInTestOrder) {
    struct Case {
        std::optional<QString> name;
        RouteKind kind;
    };
    const std::vector<Case> cases = {
        {std::nullopt, RouteKind::None},
        {QString(), RouteKind::None},
        // Detail names match the home pattern too; the detail tests come first.
        {"/card/detail/123", RouteKind::CardDetail},
        {"/card/detail/a/b", RouteKind::CardDetail},
        {"/my/detail/7", RouteKind::MyCardDetail},
        // Also a home name by pattern; the page of its own wins.
        {"/my/which-card", RouteKind::WhichCard},
        {"/webview", RouteKind::WebView},
        {"/webview/page", RouteKind::WebView},
        {"/", RouteKind::Home},
        {"/card", RouteKind::Home},
        {"/my", RouteKind::Home},
        {"/benefit", RouteKind::Home},
        {"/settings", RouteKind::Home},
        {"card", RouteKind::Home},
        // Nothing after the prefix: not a card-detail name, so a home name.
        {"/card/detail/", RouteKind::Home},
        {"/my/detail/", RouteKind::Home},
        {"/card/detail/1 2", RouteKind::None},
        {"/my settings", RouteKind::None},
        {" ", RouteKind::None},
    };
    // Each case is checked twice: by the kind lookup and by whether a page route is produced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("<absent>").toStdString());
        EXPECT_EQ(routes.routeKindFor(c.name), c.kind);
        const std::optional<PageRoute> route = routes.getPageRoute(RouteSettings{c.name, {}});
        // WebView names are recognised but, like unmatched names, produce no route; every other
        // kind produces one.
        const bool producesRoute = c.kind != RouteKind::None && c.kind != RouteKind::WebView;
        EXPECT_EQ(route.has_value(), producesRoute);
    }
}

TEST_F(RouteManagerTest, CardDetailRouteKeepsItsNameAndBuildsThePageForTheId) {
    QStringList builtFor;
    routes.setCardDetailPageBuilder([&](const QString& id) {
        builtFor << id;
        return new QLabel(id);
    });
    routes.updateCurrentPath("/my");

    // The std::any argument 7 does not reach the card-detail builder; only the id after the prefix
    // does.
    const auto route = routes.getPageRoute(RouteSettings{"/card/detail/C-42", std::any(7)});
    ASSERT_TRUE(route);
    EXPECT_EQ(route->name, QString("/card/detail/C-42"));
    EXPECT_TRUE(builtFor.isEmpty());  // built when shown, not when resolved
    std::unique_ptr<QWidget> page(route->buildPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(builtFor, QStringList{"C-42"});
    // A detail route is not a home route: the tab path stays.
    EXPECT_EQ(routes.currentPath(), "/my");
}

TEST_F(RouteManagerTest, MyCardDetailRouteIsUnnamedAndBuildsFromThePushedCard) {
    struct Card {
        QString id;
    };
    auto card = std::make_shared<Card>(Card{"real-card"});
    std::shared_ptr<Card> received;
    // The builder gets the pushed std::any; casting it back needs the exact shared_ptr type, and
    // std::any_cast throws for any other type.
    routes.setMyCardDetailPageBuilder([&](const std::any& argument) {
        received = std::any_cast<std::shared_ptr<Card>>(argument);
        return new QLabel(received->id);
    });

    // The id in the name differs from the card's: the card record decides.
    const auto route = routes.getPageRoute(RouteSettings{"/my/detail/other-id", std::any(card)});
    ASSERT_TRUE(route);
    // A my-card detail route carries no name, unlike the card-detail route.
    EXPECT_FALSE(route->name.has_value());
    std::unique_ptr<QWidget> page(route->buildPage());
    EXPECT_EQ(received, card);
    // Resolving a detail route leaves the fresh manager's path at "/".
    EXPECT_EQ(routes.currentPath(), "/");
}

TEST_F(RouteManagerTest, HomeNameBecomesTheCurrentPathAndBuildsAnUnnamedHomeRoute) {
    int homesBuilt = 0;
    routes.setHomePageBuilder([&] {
        ++homesBuilt;
        return new QLabel("home");
    });
    // Resolving alone, before any page is built, already sets the current path.
    const auto route = routes.getPageRoute(RouteSettings{"/settings", {}});
    ASSERT_TRUE(route);
    EXPECT_FALSE(route->name.has_value());
    EXPECT_EQ(routes.currentPath(), "/settings");
    std::unique_ptr<QWidget> page(route->buildPage());
    EXPECT_EQ(homesBuilt, 1);

    // Names without a route leave the current path alone.
    for (const QString& name : {QString("/webview"), QString("/a b"), QString()}) {
        // Covers a recognised name without a page, a name with a space, and an empty name.
        EXPECT_FALSE(routes.getPageRoute(RouteSettings{name, {}}));
    }
    EXPECT_EQ(routes.currentPath(), "/settings");
}

TEST_F(RouteManagerTest, DetailUrlsRoundTripTheirIds) {
    // Ids containing slashes, or "/card" itself, still round trip, since only exact
    // "/card/detail/" occurrences are removed.
    for (const QString& id : {QString("1"), QString("ABC-123"), QString("카드_9"), QString("a/b"),
                              QString("/card/x")}) {
        SCOPED_TRACE(id.toStdString());
        const QString cardUrl = routes.getCardDetailURLString(id);
        EXPECT_EQ(cardUrl, "/card/detail/" + id);
        EXPECT_TRUE(routes.isCardDetailURL(cardUrl));
        EXPECT_EQ(routes.getCardIdFromCardDetailURL(cardUrl), id);

        const QString myUrl = routes.getMyCardDetailURLString(id);
        EXPECT_EQ(myUrl, "/my/detail/" + id);
        EXPECT_TRUE(routes.isMyCardDetailURL(myUrl));
        EXPECT_EQ(routes.getCardIdFromMyCardDetailURL(myUrl), id);
    }
    // Every occurrence of the prefix goes, as the extractor is defined.
    EXPECT_EQ(routes.getCardIdFromCardDetailURL("/card/detail/x/card/detail/y"), "xy");
}

TEST_F(RouteManagerTest, TabPatternsAcceptTheirPathAndLongerOnes) {
    EXPECT_TRUE(routes.isMyCardURL("/my"));
    EXPECT_TRUE(routes.isMyCardURL("/my/detail/1"));
    // In the cases shown, the my pattern accepts "/m" followed by at least one more character, so
    // "/m1" matches but "/m" does not.
    EXPECT_TRUE(routes.isMyCardURL("/m1"));
    EXPECT_FALSE(routes.isMyCardURL("/m"));
    EXPECT_TRUE(routes.isBenefitURL("/benefit"));
    EXPECT_FALSE(routes.isBenefitURL("/card"));
    EXPECT_TRUE(routes.isSettingsURL("/settings"));
    // The settings pattern needs the whole word: "/setting" is too short.
    EXPECT_FALSE(routes.isSettingsURL("/setting"));
    EXPECT_TRUE(routes.isHomeURL("/"));
    EXPECT_FALSE(routes.isHomeURL(""));
}

TEST_F(RouteManagerTest, TabChangesRecordTheTabPath) {
    const std::vector<std::pair<int, QString>> cases = {
        {0, "/card"}, {1, "/my"}, {2, "/benefit"}, {3, "/settings"}};
    for (const auto& [index, path] : cases) {
        // Indexes 0 to 3 map to the four tab paths in this order.
        routes.onHomeTapChanged(index);
        EXPECT_EQ(routes.currentPath(), path);
    }
    // Out-of-range indexes change nothing, so the last path, "/settings", stays.
    for (int index : {-1, 4, 100}) {
        routes.onHomeTapChanged(index);
        EXPECT_EQ(routes.currentPath(), "/settings") << index;
    }
}

TEST_F(RouteManagerTest, NavigatorPushesResolvedNamesAndIgnoresUnknownOnes) {
    routes.setHomePageBuilder([] { return new QLabel("home"); });
    routes.setCardDetailPageBuilder([](const QString& id) { return new QLabel(id); });
    Navigator navigator;
    // The navigator asks the manager about each pushed name; a nullopt makes pushNamed return
    // false and leaves the depth unchanged.
    navigator.setRouteGenerator(
        [this](const RouteSettings& settings) { return routes.getPageRoute(settings); });
    navigator.setHome(new QLabel("root"));

    EXPECT_FALSE(navigator.pushNamed("/webview"));
    EXPECT_FALSE(navigator.pushNamed(""));
    EXPECT_FALSE(navigator.pushNamed("/a b"));
    EXPECT_EQ(navigator.depth(), 1);

    // Detail pages not plugged in yet: recognised, but nothing to push.
    EXPECT_FALSE(navigator.pushNamed("/my/detail/1"));
    EXPECT_EQ(navigator.depth(), 1);

    QWidget* root = navigator.home();
    EXPECT_TRUE(navigator.pushNamed("/card/detail/9"));
    EXPECT_TRUE(navigator.pushNamed("/benefit"));
    // The root and the home route have no names and appear as empty strings; the detail route
    // keeps its name.
    EXPECT_EQ(navigator.routeNames(), (QStringList{"", "/card/detail/9", ""}));
    EXPECT_EQ(routes.currentPath(), "/benefit");
    // Covered pages stay alive.
    EXPECT_EQ(navigator.home(), root);
    // pop removes the benefit home route and returns to the detail page, whose label reads "9".
    EXPECT_TRUE(navigator.pop());
    EXPECT_EQ(qobject_cast<QLabel*>(navigator.currentWidget())->text(), "9");
}

}  // namespace
}  // namespace quendra
