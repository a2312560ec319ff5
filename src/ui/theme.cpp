/*
 * Builds the ThemeData of a theme id from the palette, and registers that builder with AppUtils.
 * Only the primary, dark, light and point colours depend on the id. The font, app bar values and
 * greys are the same for every theme.
 */
#include "theme.h"

#include "palette.h"

namespace quendra {
namespace {

constexpr int kHangyeolThemeId = 1;
constexpr int kAppBarTitleSize = 20;
constexpr int kAppBarTitleWeight = 700;
constexpr double kAppBarElevation = 0.3;

}  // namespace

ThemeData themeColoursFor(int themeId) {
    using namespace palette;
    ThemeData theme;
    // Only id 1 selects the red set. Any other id, such as 0 or 2, gets the green set.
    const bool red = themeId == kHangyeolThemeId;
    theme.primary = QColor::fromRgba(red ? kHangyeolRed : kGreen500);
    theme.primaryDark = QColor::fromRgba(red ? kHangyeolRedDark : kGreen900);
    theme.primaryLight = QColor::fromRgba(red ? kRed300 : kGreen300);
    theme.pointColor = QColor::fromRgba(red ? kRed500 : kGreen500);
    theme.fontFamily = QStringLiteral("Noto Sans");
    theme.appBarBackground = QColor::fromRgba(kWhite);
    theme.appBarForeground = QColor::fromRgba(kGreyAA);
    theme.appBarTitleColor = QColor::fromRgba(kGrey44);
    theme.appBarTitleSize = kAppBarTitleSize;
    theme.appBarTitleWeight = kAppBarTitleWeight;
    theme.appBarElevation = kAppBarElevation;
    theme.scaffoldBackground = QColor::fromRgba(kMaterialGrey50);
    theme.greyPrimary = QColor::fromRgba(kMaterialGrey500);
    return theme;
}

void installThemeColours() {
    // AppUtils keeps the function and calls it with a theme id when it needs theme data.
    AppUtils::setThemeDataProvider(themeColoursFor);
}

}  // namespace quendra
