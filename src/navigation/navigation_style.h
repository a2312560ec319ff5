// Style of the home shell's tab bars.
#pragma once

#include <QRgb>

namespace quendra::style {

// Bottom navigation bar.
constexpr int kBottomBarHeight = 56;
// sizeHint multiplies this by the tab count; with four tabs that is 448 pixels wide.
constexpr int kBottomBarItemPreferredWidth = 112;
// Icon, gap and label are stacked and centred vertically: with a 16-pixel label, 24 + 2 + 16 = 42,
// placed 7 pixels below the top of the 56-pixel bar.
constexpr int kBottomBarIconSize = 24;
constexpr int kBottomBarSelectedFontSize = 14;
constexpr int kBottomBarUnselectedFontSize = 12;
constexpr int kBottomBarLabelGap = 2;
// QRgb values are 0xAARRGGBB and are read with QColor::fromRgba, so the top byte is the alpha.
constexpr QRgb kBottomBarBackground = 0xFFFFFFFF;
constexpr QRgb kBottomBarUnselected = 0x8A000000;  // black, 54 %
constexpr QRgb kBottomBarShadow = 0x1F000000;
// Drawn as a strip this tall along the top edge, over the background.
constexpr int kBottomBarShadowHeight = 1;

// Top tab bar.
constexpr int kTopTabBarHeight = 46;
constexpr int kTopTabPreferredWidth = 90;
constexpr int kTopTabFontSize = 14;
constexpr QRgb kTopTabBackground = 0xFFFFFFFF;
constexpr QRgb kTopTabSelectedLabel = 0xFF444444;
constexpr QRgb kTopTabUnselectedLabel = 0xFF999999;
constexpr int kTopTabIndicatorHeight = 2;
constexpr QRgb kTopTabShadow = 0x33000000;
constexpr int kTopTabIndicatorAnimationMs = 200;

}  // namespace quendra::style
