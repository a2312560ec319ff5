// Style of the home shell's tab bars.
#pragma once

#include <QRgb>

#include "palette.h"

namespace quendra::navigation_style {

// Bottom navigation bar.
constexpr int kBottomBarHeight = 56;
constexpr int kBottomBarItemPreferredWidth = 112;
constexpr int kBottomBarIconSize = 24;
constexpr int kBottomBarSelectedFontSize = 14;
constexpr int kBottomBarUnselectedFontSize = 12;
constexpr int kBottomBarLabelGap = 2;
constexpr QRgb kBottomBarBackground = palette::kWhite;
constexpr QRgb kBottomBarUnselected = palette::kBlack54;
constexpr QRgb kBottomBarShadow = palette::kBlack12;
constexpr int kBottomBarShadowHeight = 1;

// Top tab bar.
constexpr int kTopTabBarHeight = 46;
// Multiplied by the tab count in TopTabBar's size hint: four tabs ask for 360 pixels.
constexpr int kTopTabPreferredWidth = 90;
constexpr int kTopTabFontSize = 14;
constexpr QRgb kTopTabBackground = palette::kWhite;
// Label colour of the current tab; every other tab uses kTopTabUnselectedLabel.
constexpr QRgb kTopTabSelectedLabel = palette::kGrey44;
constexpr QRgb kTopTabUnselectedLabel = palette::kGrey99;
// The indicator is drawn along the bar's bottom edge, over the hairline in kTopTabShadow.
constexpr int kTopTabIndicatorHeight = 2;
constexpr QRgb kTopTabShadow = palette::kBlack20;
// Length of the indicator's slide from one tab to another, run with an OutCubic curve.
constexpr int kTopTabIndicatorAnimationMs = 200;

}  // namespace quendra::navigation_style
