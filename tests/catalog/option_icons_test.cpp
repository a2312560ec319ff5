/*
 * Loads the assets, then checks that every non-title entry in the catalogue's first row names an
 * image resource that loads, and that there are exactly eight of them.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "icons.h"
#include "search_option.h"

using namespace quendra;

namespace {

TEST(SearchOptionCatalogue, CompanyIconsAreResources) {
    loadAssets();
    int icons = 0;
    const auto catalogue = SearchOption::catalogue();
    for (const SearchOption& entry : catalogue[0]) {
        if (entry.isCategoryTitle) continue;
        const QImage icon(QStringLiteral(":/") + entry.iconPath);
        EXPECT_FALSE(icon.isNull()) << entry.iconPath.toStdString();
        ++icons;
    }
    EXPECT_EQ(icons, 8);
}

}  // namespace
