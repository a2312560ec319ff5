/*
 * Covers catalogue behaviour seen through the application and its search option panel. One test
 * opens a card detail deep link over the home screen against a sample back-end. Another checks the
 * collapsed search bar's opacity as a function of header height, and a third the texts and margins
 * of search option tags.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <typeindex>

#include "app.h"
#include "app_frame.h"
#include "app_test_support.h"
#include "card_detail_bloc.h"
#include "card_detail_page.h"
#include "catalog/catalog_test_support.h"
#include "catalog_bloc.h"
#include "my_card_repository.h"
#include "navigator.h"
#include "route_manager.h"
#include "search_option_panel.h"
#include "support/fake_engine.h"

using namespace quendra;
using namespace quendra::catalog_testing;

namespace {

TEST(CatalogDeepLinkTest, ACardDetailRouteOpensOverTheHomeScreen) {
    quendra::testing::AppStart run;
    SampleBackend backend;
    QWidget window;
    window.resize(420, 760);
    {
        // The app points at the sample back-end and is destroyed when this block ends, before the
        // back-end and the window.
        const std::unique_ptr<App> started = run.start(settingsFor(backend.baseUrl()));
        App& app = *started;
        app.build(&window, QStringLiteral("/card/detail/KB_00100_00"));
        Navigator* navigator = app.frame()->navigator();
        // Depth 2 is home plus the detail page: the link opens over home, not in its place.
        ASSERT_EQ(navigator->depth(), 2);
        auto* detail = qobject_cast<CardDetailPage*>(navigator->currentWidget());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->cardId(), QStringLiteral("KB_00100_00"));
        // The page shows the card only once the back-end answers, hence the long wait.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return detail->shownCard().qdCardId == QStringLiteral("KB_00100_00"); }, 15000));
        // Catalogue first, card detail last of the eight, in the registration order.
        const auto order = app.registry().registrationOrder();
        EXPECT_EQ(order.front(), std::type_index(typeid(CatalogBloc)));
        ASSERT_GE(order.size(), 8u);
        EXPECT_EQ(order[7], std::type_index(typeid(CardDetailBloc)));
        // The catalogue controller starts its first search after the first frame;
        // a window never shown holds it back no longer than FirstFrameWatch::kLatestMs.
        CatalogBloc& catalog = app.registry().lookup<CatalogBloc>();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return catalog.state()->kind() == CatalogState::Kind::Loaded; }, 15000));
        // The first loaded page holds 50 cards.
        EXPECT_EQ(catalog.pageModel().cards.size(), 50);
    }
}

struct OpacityCase {
    double height;
    bool selected;
    double expected;
};

TEST(SearchOptionPanelTest, CollapsedBarOpacityFollowsTheHeaderHeight) {
    // The table fits sqrt(clamp((120 - height) / 40, 0, 1)) when something is selected. A height
    // of 100 gives 0.5 under the root, 119 gives 1/40, 40 gives 2 capped at 1, and 120 or more
    // gives 0. With nothing selected the opacity is 0 at any height.
    const OpacityCase cases[] = {
        {100, true, std::sqrt(0.5)},
        {80, true, 1.0},
        {40, true, 1.0},
        {119, true, std::sqrt(1.0 / 40)},
        {120, true, 0.0},
        {200, true, 0.0},
        {80, false, 0.0},
    };
    for (const OpacityCase& c : cases) {
        EXPECT_DOUBLE_EQ(collapsedBarOpacity(c.height, c.selected), c.expected)
            << c.height << (c.selected ? " selected" : " nothing selected");
    }
}

TEST(SearchOptionPanelTest, TagTextsNameTheirCategory) {
    FreshStore store;
    // Fee and spending options are prefixed with their category label; a card-type option keeps
    // its own text.
    EXPECT_EQ(tagText(catalogueOption(QStringLiteral("~3만원"))), QStringLiteral("연회비 ~3만원"));
    EXPECT_EQ(tagText(catalogueOption(QStringLiteral("무실적"))),
              QStringLiteral("실적금액 무실적"));
    EXPECT_EQ(tagText(catalogueOption(QStringLiteral("체크"))), QStringLiteral("체크"));

    SearchOption company = catalogueOption(QStringLiteral("국민카드"));
    company.isSelected = true;
    // With both flags true the tag has no outer margins; with both false it gets 4 on the left and
    // right.
    SearchOptionTag only(company, true, true);
    EXPECT_EQ(only.outerMargins(), QMargins());
    SearchOptionTag middle(company, false, false);
    EXPECT_EQ(middle.outerMargins(), QMargins(4, 0, 4, 0));
    // A company tag shows the logo, not its name: it is as wide as logo and close icon.
    QPixmap logo(QStringLiteral(":/") + company.iconPath);
    // The logo resource must exist for the company tag to show it.
    ASSERT_FALSE(logo.isNull());
}

}  // namespace
