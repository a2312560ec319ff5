// Sizes and colours of the charts (stacked bars, donut, legend).
#pragma once

#include <QRgb>
#include <array>

#include "palette.h"

namespace quendra::chart_style {

// Series colours, in the order series take them; past the eighth the hues come
// round again, lightened.
constexpr std::array<QRgb, 8> kSeriesColours = {
    palette::kSeriesBlue,   palette::kSeriesOrange, palette::kSeriesTeal, palette::kSeriesPurple,
    palette::kSeriesYellow, palette::kSeriesBrown,  palette::kSeriesPink, palette::kSeriesNavy,
};
// How far towards white the second round of hues goes (0..1).
constexpr double kSeriesRepeatLightening = 0.45;

// Texts.
constexpr int kAxisLabelFontSize = 12;
constexpr QRgb kAxisLabelColor = palette::kGrey77;
constexpr int kEmptyFontSize = 14;
constexpr QRgb kEmptyColor = palette::kGreyAA;

// Stacked bars.
constexpr double kBarPlotTopPadding = 8;
constexpr double kBarAxisLabelHeight = 22;
constexpr double kBarMaxWidth = 36;
// The share of its column a bar takes when columns are narrow.
constexpr double kBarWidthShare = 0.56;
constexpr double kBarCornerRadius = 3;
constexpr double kBarBaselineWidth = 1;
constexpr QRgb kBarBaselineColor = palette::kGreyDD;
constexpr QRgb kBarEmptyTrackColor = palette::kGreyEE;
// The chosen bar's column: a band of the primary colour at this opacity.
constexpr double kChosenBandOpacity = 0.10;
constexpr double kChosenBandCornerRadius = 6;
constexpr int kBarChartMinimumWidth = 240;
constexpr int kBarChartHeight = 200;

// The figures of a hovered or focused element, in a box over the chart.
constexpr int kCalloutFontSize = 12;
constexpr QRgb kCalloutText = palette::kGrey33;
constexpr QRgb kCalloutBackground = palette::kWhite;
constexpr QRgb kCalloutBorder = palette::kGreyCC;
constexpr double kCalloutPadding = 6;
constexpr double kCalloutCornerRadius = 4;
constexpr double kCalloutGap = 6;

// Donut.
constexpr double kDonutHoleShare = 0.62;
constexpr double kDonutMargin = 8;
// The chosen slice stands out by this much beyond the ring.
constexpr double kDonutChosenOffset = 6;
constexpr double kDonutSliceGap = 1.5;
constexpr QRgb kDonutSliceGapColor = palette::kWhite;
constexpr QRgb kDonutEmptyColor = palette::kGreyEE;
constexpr int kDonutTitleFontSize = 13;
constexpr QRgb kDonutTitleColor = palette::kGrey77;
constexpr int kDonutValueFontSize = 16;
constexpr QRgb kDonutValueColor = palette::kGrey33;
constexpr double kDonutCentreLineGap = 2;
constexpr int kDonutMinimumSize = 160;
constexpr int kDonutPreferredSize = 220;

// Legend.
constexpr double kLegendSwatchSize = 10;
constexpr double kLegendSwatchRadius = 2;
constexpr double kLegendSwatchGap = 6;
constexpr double kLegendEntryGap = 14;
constexpr double kLegendLineHeight = 22;
constexpr int kLegendFontSize = 12;
constexpr QRgb kLegendTextColor = palette::kGrey55;

}  // namespace quendra::chart_style
