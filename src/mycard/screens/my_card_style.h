// Sizes and colours of the my-card screens.
#pragma once

#include <QRgb>

#include "palette.h"

namespace quendra::mycard_style {

// Month header of the my-cards tab.
// (Its height, type and arrow: metrics.h.)
constexpr QRgb kMonthHeaderColor = palette::kGrey33;
constexpr int kMonthHeaderBottomGap = 10;
// A text action at the right of the month header ("어떤 카드로?").
constexpr int kHeaderActionFontSize = 15;
constexpr int kHeaderActionPadding = 8;

// The list: items below each other with space below each, then the add button.
constexpr int kListItemSpacing = 15;
constexpr int kAddButtonTopGap = 5;
// How far below the visible area items are built ahead of scrolling.
constexpr int kListCacheExtent = 250;

// Small card summary.
constexpr int kSummaryHorizontalPadding = 20;
constexpr int kSummaryVerticalPadding = 18;
constexpr int kSummaryNameFontSize = 16;
constexpr QRgb kSummaryNameColor = palette::kGrey33;
constexpr int kSummaryNumberFontSize = 13;
constexpr QRgb kSummaryNumberColor = palette::kGrey88;
constexpr int kSummaryNumberGap = 2;
constexpr int kSummaryPictureTopGap = 14;
constexpr int kSummaryPictureHeight = 64;
constexpr int kSummaryPictureGap = 14;
constexpr int kSummaryPraiseFontSize = 14;
constexpr int kSummaryAdviceFontSize = 13;
constexpr QRgb kSummaryAdviceColor = palette::kGrey99;
constexpr int kSummaryLineGap = 3;
constexpr int kSummaryRowsTopGap = 14;

}  // namespace quendra::mycard_style
