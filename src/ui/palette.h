// Every colour value of the application, once. Style headers give them their
// roles; drawing code names a role, never a value.
#pragma once

#include <QRgb>

namespace quendra::palette {

// Neutrals, by their channel value.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGrey32 = 0xFF323232;
constexpr QRgb kGrey33 = 0xFF333333;
constexpr QRgb kGrey44 = 0xFF444444;
constexpr QRgb kGrey55 = 0xFF555555;
constexpr QRgb kGrey66 = 0xFF666666;
constexpr QRgb kGrey77 = 0xFF777777;
constexpr QRgb kGrey88 = 0xFF888888;
constexpr QRgb kGrey99 = 0xFF999999;
constexpr QRgb kGreyAA = 0xFFAAAAAA;
constexpr QRgb kGreyB3 = 0xFFB3B1B1;
constexpr QRgb kGreyCC = 0xFFCCCCCC;
constexpr QRgb kGreyDD = 0xFFDDDDDD;
constexpr QRgb kGreyDF = 0xFFDFDFDF;
constexpr QRgb kGreyE5 = 0xFFE5E5E5;
constexpr QRgb kGreyEE = 0xFFEEEEEE;
constexpr QRgb kGreyF7 = 0xFFF7F7F7;
constexpr QRgb kGrey55Translucent = 0xF3555555;

// Material greys.
constexpr QRgb kMaterialGrey50 = 0xFFFAFAFA;
constexpr QRgb kMaterialGrey500 = 0xFF9E9E9E;
constexpr QRgb kMaterialGrey600 = 0xFF757575;

// Grouped-list colours of the settings screen.
constexpr QRgb kGroupedBackground = 0xFFF2F2F7;
constexpr QRgb kGroupedSeparator = 0xFFC8C7CC;
constexpr QRgb kGroupedSectionTitle = 0xFF6D6D72;
constexpr QRgb kGroupedSecondaryText = 0xFF8E8E93;
constexpr QRgb kSwitchOffTrack = 0xFFE9E9EA;

// Black at an opacity.
constexpr QRgb kBlack87 = 0xDD000000;
constexpr QRgb kBlack54 = 0x8A000000;
constexpr QRgb kBlack38 = 0x61000000;
constexpr QRgb kBlack20 = 0x33000000;
constexpr QRgb kBlack15 = 0x26000000;
constexpr QRgb kBlack12 = 0x1F000000;
constexpr QRgb kBlack4 = 0x0A000000;

// The themes' colours.
constexpr QRgb kGreen300 = 0xFF81C784;
constexpr QRgb kGreen500 = 0xFF4CAF50;
constexpr QRgb kGreen900 = 0xFF1B5E20;
constexpr QRgb kRed300 = 0xFFE57373;
constexpr QRgb kRed500 = 0xFFF44336;
constexpr QRgb kHangyeolRed = 0xFFCE2D27;
constexpr QRgb kHangyeolRedDark = 0xFFBA271A;

// Chart series: eight hues told apart from each other and from both themes'
// accents (no green, no red), dark enough on white.
constexpr QRgb kSeriesBlue = 0xFF4E79A7;
constexpr QRgb kSeriesOrange = 0xFFF28E2B;
constexpr QRgb kSeriesTeal = 0xFF5FA8A3;
constexpr QRgb kSeriesPurple = 0xFFA66E9A;
constexpr QRgb kSeriesYellow = 0xFFE3B52B;
constexpr QRgb kSeriesBrown = 0xFF9C755F;
constexpr QRgb kSeriesPink = 0xFFF08BA0;
constexpr QRgb kSeriesNavy = 0xFF2F4B7C;

}  // namespace quendra::palette
