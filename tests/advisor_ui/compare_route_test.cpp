/*
 * Checks how RouteManager handles card comparison links: reading their ids, choosing a route kind
 * by path, and building the compare page from the ids read. The first test only reads the shared
 * instance. The second resets it before and after, because it installs a page builder and changes
 * the current path.
 */
#include <gtest/gtest.h>

#include "route_manager.h"

namespace quendra {
namespace {

// One parse case: the link, and the ids expected from it, or nullopt when the link must be
// refused.
struct CompareLink {
    const char* name;
    std::optional<QStringList> ids;
};

TEST(CompareRouteTest, ReadsTheIdsOfACompareLinkAndRefusesMalformedOnes) {
    const RouteManager& routes = RouteManager::shared();
    // Accepted: one to three ids, with repeats dropped in first-seen order, extra parameters
    // ignored and an encoded comma split like a plain one. Refused: more than three ids, an empty
    // or blank id, another parameter name, no query, or another path.
    const CompareLink links[] = {
        {"/card/compare?ids=KB_00100_00,KB_00107_00,KB_00121_00",
         QStringList{"KB_00100_00", "KB_00107_00", "KB_00121_00"}},
        {"/card/compare?ids=A", QStringList{"A"}},
        {"/card/compare?ids=A,B,A", QStringList{"A", "B"}},  // duplicates dropped
        {"/card/compare?ids=A,B&from=tray", QStringList{"A", "B"}},
        {"/card/compare?ids=A%2CB", QStringList{"A", "B"}},
        {"/card/compare?ids=A,B,C,D", std::nullopt},  // more than three
        {"/card/compare?ids=A,,B", std::nullopt},
        {"/card/compare?ids=", std::nullopt},
        {"/card/compare?ids=A,%20", std::nullopt},
        {"/card/compare?cards=A", std::nullopt},
        {"/card/compare", std::nullopt},
        {"/card/compares?ids=A", std::nullopt},
    };
    for (const CompareLink& link : links) {
        EXPECT_EQ(routes.getCardIdsFromCardCompareURL(QString::fromUtf8(link.name)), link.ids)
            << link.name;
    }
}

TEST(CompareRouteTest, AdvisorNamesComeBeforeTheHomePatternAndMalformedOnesMakeNoRoute) {
    RouteManager& routes = RouteManager::shared();
    routes.resetForTesting();
    using K = RouteManager::RouteKind;
    // Only the exact /card/recommend and /card/compare paths get their own kinds; longer or nested
    // paths containing the same words fall to Home or CardDetail.
    EXPECT_EQ(routes.routeKindFor(QStringLiteral("/card/recommend")), K::CardRecommend);
    EXPECT_EQ(routes.routeKindFor(QStringLiteral("/card/recommended")), K::Home);
    EXPECT_EQ(routes.routeKindFor(QStringLiteral("/card/compare?ids=A,B")), K::CardCompare);
    EXPECT_EQ(routes.routeKindFor(QStringLiteral("/card/detail/compare")), K::CardDetail);

    QStringList built;
    // The builder records the ids it is given and returns nullptr, which is enough to see what the
    // route passes to it.
    routes.setCardComparePageBuilder([&built](const QStringList& ids) -> QWidget* {
        built = ids;
        return nullptr;
    });
    // Ids are joined with plain commas, so the built link parses back to the same three ids.
    const QString link = routes.getCardCompareURLString({"A", "B", "C"});
    EXPECT_EQ(link, QStringLiteral("/card/compare?ids=A,B,C"));
    const auto route = routes.getPageRoute({link, {}});
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->name, link);
    route->buildPage();
    EXPECT_EQ(built, (QStringList{"A", "B", "C"}));

    // A malformed comparison is no route at all and leaves the current path alone.
    routes.updateCurrentPath(QStringLiteral("/my"));
    EXPECT_FALSE(routes.getPageRoute({QStringLiteral("/card/compare?ids=A,B,C,D"), {}}));
    EXPECT_FALSE(routes.getPageRoute({QStringLiteral("/card/compare?ids="), {}}));
    EXPECT_EQ(routes.currentPath(), QStringLiteral("/my"));
    EXPECT_EQ(routes.getCardRecommendURLString(), QStringLiteral("/card/recommend"));
    routes.resetForTesting();
}

}  // namespace
}  // namespace quendra
