// What the search-option panel offers: the catalogue's options, placeholders aside.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include "icons.h"
#include "scroll_edge_hint.h"
#include "search_option.h"
#include "search_option_panel.h"
#include "style.h"

using namespace quendra;

namespace {

// Labels of the panel's buttons in one category, in the order optionButtons returns them, so the
// comparisons below check order as well as content.
QStringList offered(const SearchOptionPanel& panel, SearchOptionCategory category) {
    QStringList labels;
    for (const SearchOptionButton* button : panel.optionButtons()) {
        if (button->option().category == category) labels << button->option().label;
    }
    return labels;
}

TEST(SearchOptionPanelTest, ThePlaceholderStaysInTheTableButIsNotOffered) {
    loadAssets();
    // The table keeps it: stored selections and the back-end may name it.
    bool inTable = false;
    // Scans every row of the catalogue for the entry labelled "zz" and checks its category and its
    // value.
    for (const auto& row : SearchOption::catalogue()) {
        for (const SearchOption& option : row) {
            if (option.label != QStringLiteral("zz")) continue;
            inTable = true;
            EXPECT_EQ(option.category, SearchOptionCategory::benefitBusinessArea);
            EXPECT_EQ(option.value, QStringLiteral("zzz"));
        }
    }
    EXPECT_TRUE(inTable);

    // Of the business-area options, the panel offers only three labels, and no button anywhere
    // carries "zz", even though the table holds it.
    SearchOptionPanel panel;
    EXPECT_EQ(offered(panel, SearchOptionCategory::benefitBusinessArea),
              QStringList({"외식", "커피/간식", "마트/편의점"}));
    for (const SearchOptionButton* button : panel.optionButtons())
        EXPECT_NE(button->option().label, QStringLiteral("zz"));
    // The other rows offer all their options.
    EXPECT_EQ(offered(panel, SearchOptionCategory::cardType),
              QStringList({"신용", "체크", "하이브리드"}));
    // The company row offers eight buttons, the same count as the icon test finds in the
    // catalogue's first row.
    EXPECT_EQ(offered(panel, SearchOptionCategory::company).size(), 8);
}

TEST(SearchOptionPanelTest, APlaceholderAlreadySelectedCanStillBeRemoved) {
    loadAssets();
    // Filled from the table by label; if nothing matched, the option would stay
    // default-constructed.
    SearchOption placeholder;
    for (const auto& row : SearchOption::catalogue()) {
        for (const SearchOption& option : row) {
            if (option.label == QStringLiteral("zz")) placeholder = option;
        }
    }
    placeholder.isSelected = true;
    SearchOptionPanel panel;
    panel.resize(420, 275);
    // The placeholder is handed to refresh as a selected option and must appear as the panel's
    // only tag.
    panel.refresh({placeholder});
    ASSERT_EQ(panel.tags().size(), 1);
    EXPECT_EQ(panel.tags()[0]->text(), QStringLiteral("zz"));
    QStringList removed;
    // tagPressed carries the option, so recording its value shows that clicking the tag reports
    // "zzz" for removal.
    QObject::connect(&panel, &SearchOptionPanel::tagPressed,
                     [&](const SearchOption& option) { removed << option.value; });
    panel.tags()[0]->click();
    EXPECT_EQ(removed, QStringList{"zzz"});
}

// The company row scrolls sideways without a scroll bar: in a narrow window
// its edge hint says there is more, and Tab walks to the last logo and back.
TEST(SearchOptionPanelTest, ANarrowCompanyRowShowsThatItScrollsAndTabReachesItsEnd) {
    loadAssets();
    SearchOptionPanel panel;
    // At 360 pixels wide, the row of more than five logos overflows, so the last logo starts out
    // of view.
    panel.resize(360, 275);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QList<SearchOptionButton*> companies;
    for (SearchOptionButton* button : panel.optionButtons()) {
        if (button->option().category == SearchOptionCategory::company) companies << button;
    }
    ASSERT_GT(companies.size(), 5);
    QScrollArea* strip = nullptr;
    // Climbs from the first company button through its parents to the nearest QScrollArea, which
    // is the row's sideways strip.
    for (QWidget* w = companies.first(); w && !strip; w = w->parentWidget())
        strip = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(strip);
    const ScrollEdgeHint* hint = strip->findChild<ScrollEdgeHint*>();
    ASSERT_TRUE(hint);
    // A button counts as in view only if its whole rectangle, mapped into viewport coordinates,
    // lies inside the viewport; a partly shown button does not.
    const auto inView = [&](const QWidget* button) {
        const QRect shown(button->mapTo(strip->viewport(), QPoint()), button->size());
        return strip->viewport()->rect().contains(shown);
    };
    EXPECT_FALSE(inView(companies.last()));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->showsMoreRight());
    EXPECT_FALSE(hint->showsMoreLeft());
    // The fade ends in the colour of the panel the row lies on, not as a grey band.
    const QImage shot = strip->grab().toImage();
    // The rightmost pixel of the grab, one row down, must be exactly the panel fill.
    EXPECT_EQ(shot.pixel(shot.width() - 1, 1), style::kPanelFill);

    // Focus starts on the first logo, and count minus one Tab presses must land on the last, so
    // the strip has to scroll to keep the focused logo in view.
    companies.first()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < companies.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), companies.last());
    EXPECT_TRUE(inView(companies.last()));
    EXPECT_TRUE(hint->showsMoreLeft());
    EXPECT_FALSE(hint->showsMoreRight());

    // Backtab with Shift walks back the same number of steps, which must bring the first logo back
    // into view and flip the hint.
    for (int i = 1; i < companies.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), companies.first());
    EXPECT_TRUE(inView(companies.first()));
    EXPECT_FALSE(hint->showsMoreLeft());
    EXPECT_TRUE(hint->showsMoreRight());

    // Wide enough for every logo: no hint at all.
    panel.resize(1600, 275);
    // Layout after the resize is waited for rather than checked at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inView(companies.last()); }, 5000));
    EXPECT_FALSE(hint->isVisible());
}

}  // namespace
