// The settings screen's grouped list, drawn in the iOS settings style.
#pragma once

#include <QRgb>

namespace quendra::style {

constexpr QRgb kSettingsBackground = 0xFFF2F2F7;
constexpr QRgb kSettingsTileBackground = 0xFFFFFFFF;
constexpr QRgb kSettingsSeparator = 0xFFC8C7CC;
constexpr int kSettingsSectionTitleFontSize = 13;
constexpr QRgb kSettingsSectionTitleColor = 0xFF6D6D72;
constexpr int kSettingsSectionTitleTop = 22;
constexpr int kSettingsSectionTitleBottom = 6;
constexpr int kSettingsSidePadding = 16;
constexpr int kSettingsTileMinHeight = 44;
constexpr int kSettingsTileVerticalPadding = 10;
constexpr int kSettingsIconSize = 24;
constexpr QRgb kSettingsIconColor = 0xFF757575;
constexpr int kSettingsIconGap = 16;
constexpr int kSettingsTitleFontSize = 16;
constexpr QRgb kSettingsTitleColor = 0xFF000000;
constexpr int kSettingsDescriptionFontSize = 13;
constexpr QRgb kSettingsDescriptionColor = 0xFF8E8E93;
constexpr int kSettingsDescriptionGap = 2;
constexpr int kSettingsCheckSize = 22;
constexpr int kSettingsBottomSpace = 30;

// The switch.
constexpr int kSwitchWidth = 51;
constexpr int kSwitchHeight = 31;
constexpr int kSwitchKnobInset = 2;
constexpr QRgb kSwitchOffTrack = 0xFFE9E9EA;
constexpr QRgb kSwitchKnob = 0xFFFFFFFF;
constexpr QRgb kSwitchKnobShadow = 0x26000000;
constexpr int kSwitchAnimationMs = 150;

}  // namespace quendra::style
