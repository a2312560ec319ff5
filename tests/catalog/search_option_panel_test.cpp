// What the search-option panel offers: the catalogue's options, placeholders aside.
#include <gtest/gtest.h>

#include <QTest>

#include "icons.h"
#include "search_option.h"
#include "search_option_panel.h"

using namespace quendra;

namespace {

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
    for (const auto& row : SearchOption::catalogue()) {
        for (const SearchOption& option : row) {
            if (option.label != QStringLiteral("zz")) continue;
            inTable = true;
            EXPECT_EQ(option.category, SearchOptionCategory::benefitBusinessArea);
            EXPECT_EQ(option.value, QStringLiteral("zzz"));
        }
    }
    EXPECT_TRUE(inTable);

    SearchOptionPanel panel;
    EXPECT_EQ(offered(panel, SearchOptionCategory::benefitBusinessArea),
              QStringList({"외식", "커피/간식", "마트/편의점"}));
    for (const SearchOptionButton* button : panel.optionButtons())
        EXPECT_NE(button->option().label, QStringLiteral("zz"));
    // The other rows offer all their options.
    EXPECT_EQ(offered(panel, SearchOptionCategory::cardType),
              QStringList({"신용", "체크", "하이브리드"}));
    EXPECT_EQ(offered(panel, SearchOptionCategory::company).size(), 8);
}

TEST(SearchOptionPanelTest, APlaceholderAlreadySelectedCanStillBeRemoved) {
    loadAssets();
    SearchOption placeholder;
    for (const auto& row : SearchOption::catalogue()) {
        for (const SearchOption& option : row) {
            if (option.label == QStringLiteral("zz")) placeholder = option;
        }
    }
    placeholder.isSelected = true;
    SearchOptionPanel panel;
    panel.resize(420, 275);
    panel.refresh({placeholder});
    ASSERT_EQ(panel.tags().size(), 1);
    EXPECT_EQ(panel.tags()[0]->text(), QStringLiteral("zz"));
    QStringList removed;
    QObject::connect(&panel, &SearchOptionPanel::tagPressed,
                     [&](const SearchOption& option) { removed << option.value; });
    panel.tags()[0]->click();
    EXPECT_EQ(removed, QStringList{"zzz"});
}

}  // namespace
