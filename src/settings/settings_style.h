// The settings screen's grouped list, drawn in the iOS settings style.
#pragma once

#include <QRgb>

#include "palette.h"

namespace quendra::settings_style {

// Grouped-list colours: the page background behind the sections, with white tiles drawn on top of
// it.
constexpr QRgb kSettingsBackground = palette::kGroupedBackground;
constexpr QRgb kSettingsTileBackground = palette::kWhite;
constexpr QRgb kSettingsSeparator = palette::kGroupedSeparator;
constexpr int kSettingsSectionTitleFontSize = 13;
constexpr QRgb kSettingsSectionTitleColor = palette::kGroupedSectionTitle;
// Space above and below each section title, in pixels.
constexpr int kSettingsSectionTitleTop = 22;
constexpr int kSettingsSectionTitleBottom = 6;
constexpr int kSettingsSidePadding = 16;
// Tiles are at least 44 pixels tall, with 10 pixels above and below their content.
constexpr int kSettingsTileMinHeight = 44;
constexpr int kSettingsTileVerticalPadding = 10;
constexpr int kSettingsIconSize = 24;
constexpr QRgb kSettingsIconColor = palette::kMaterialGrey600;
constexpr int kSettingsIconGap = 16;
constexpr int kSettingsTitleFontSize = 16;
constexpr QRgb kSettingsTitleColor = palette::kBlack;
constexpr int kSettingsDescriptionFontSize = 13;
constexpr QRgb kSettingsDescriptionColor = palette::kGroupedSecondaryText;
constexpr int kSettingsDescriptionGap = 2;
// Used by themeSection both as the check icon's size and as its label's fixed width and height.
constexpr int kSettingsCheckSize = 22;
// Bottom margin of the list column in buildContent.
constexpr int kSettingsBottomSpace = 30;

// The switch.
constexpr int kSwitchWidth = 51;
constexpr int kSwitchHeight = 31;
constexpr int kSwitchKnobInset = 2;
constexpr QRgb kSwitchOffTrack = palette::kSwitchOffTrack;
constexpr QRgb kSwitchKnob = palette::kWhite;
constexpr QRgb kSwitchKnobShadow = palette::kBlack15;
// Switch dimensions in pixels; the animation time is in milliseconds.
constexpr int kSwitchAnimationMs = 150;

}  // namespace quendra::settings_style
