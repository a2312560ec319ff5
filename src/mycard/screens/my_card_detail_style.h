// The look of the my-card detail screens and their timeline boxes: every size
// they draw with and the palette colour of each role. The point colour comes
// from the theme.
#pragma once

#include <QRgb>

#include "palette.h"

namespace quendra::mycard_style {

// Timeline box.
// (Its corner and border: metrics.h, the panel's.)
constexpr int kBoxPaddingSide = 20;
constexpr int kBoxPaddingTop = 18;
constexpr int kBoxPaddingBottom = 18;
constexpr int kBoxSectionGap = 15;  // around each divider
constexpr double kBoxDividerThickness = 1;
constexpr QRgb kBoxDividerColor = palette::kGreyEE;
constexpr int kDetailBoxListGap = 15;  // after each detail box

// Box header.
constexpr int kHeaderTitleSize = 16;
constexpr QRgb kHeaderTitleColor = palette::kGrey33;
constexpr int kHeaderTitleMoreGap = 8;
constexpr int kHeaderLineGap = 6;
constexpr int kHeaderLineSize = 13;
constexpr QRgb kHeaderLineColor = palette::kGrey77;
constexpr QRgb kHeaderLineEmphasisColor = palette::kGrey33;
constexpr int kHeaderLineMaxLines = 4;

// Box footer.
constexpr int kFooterPillHeight = 28;
constexpr int kFooterPillPaddingSide = 12;
constexpr int kFooterPillTextSize = 12;
constexpr QRgb kFooterPillTextColor = palette::kWhite;
constexpr int kFooterTitleSize = 15;
constexpr QRgb kFooterTitleColor = palette::kGrey33;
constexpr int kFooterSubtitleGap = 2;
constexpr int kFooterSubtitleSize = 12;
constexpr QRgb kFooterSubtitleColor = palette::kGrey99;
constexpr int kFooterGap = 10;

// Main timeline.
constexpr int kMarkerSize = 20;
constexpr double kConnectorThickness = 2.5;
constexpr double kDashLength = 3;  // in connector thicknesses
constexpr double kDashGap = 2;
constexpr int kMarkerContentGap = 12;
constexpr double kRingWidth = 2;
constexpr double kThickRingWidth = 2.5;
constexpr double kCheckStrokeWidth = 2;
constexpr double kPulseDotShare = 0.4;  // of the marker size
constexpr int kPulseMs = 1500;          // one way; then back
constexpr double kPulseHiddenUpTo = 0.2;
constexpr QRgb kGreyColor = palette::kGreyCC;
constexpr QRgb kCheckColor = palette::kWhite;
constexpr int kTileBottomGap = 14;
constexpr int kNodeTitleSize = 15;
constexpr QRgb kNodeTitleAchievedColor = palette::kGrey33;
constexpr QRgb kNodeTitlePendingColor = palette::kGreyAA;
constexpr int kNodeDescriptionSize = 12;
constexpr QRgb kNodeDescriptionColor = palette::kGrey99;
constexpr int kNodeTitleDescriptionGap = 6;
constexpr int kNodeLineHeight = 20;  // as high as the marker, so the first line sits beside it

// Nested timeline.
constexpr int kSubEdgeExtent = 10;
constexpr int kSubExtentWithNote = 65;
constexpr int kSubExtentCounted = 50;
constexpr int kSubMarkerSize = 10;
constexpr double kSubRingWidth = 1;
constexpr double kSubConnectorThickness = 1.5;
constexpr int kSubMarkerContentGap = 10;
constexpr int kSubTitleSize = 13;
constexpr QRgb kSubTitleColor = palette::kGrey55;
constexpr int kSubDescriptionSize = 12;
constexpr QRgb kSubDescriptionColor = palette::kGrey77;
constexpr int kSubNoteSize = 11;
constexpr QRgb kSubNoteColor = palette::kGrey55;
constexpr int kSubDateSize = 11;
constexpr QRgb kSubDateColor = palette::kGreyAA;

// Page views and their dots.
constexpr int kDotSize = 7;
constexpr int kDotGap = 6;
constexpr int kDotsTopGap = 10;
constexpr int kDotHitSize = 16;
constexpr QRgb kDotInactiveColor = palette::kGreyDD;
constexpr int kWheelStep = 120;         // one notch of a horizontal wheel turns one page
constexpr int kWheelCooldownMs = 350;   // one touchpad swipe turns one page
constexpr double kDragTurnShare = 0.2;  // of the width, to turn by dragging
constexpr int kDragStartDistance = 8;

// Detail screens.
constexpr int kMonthLabelSize = 22;
constexpr QRgb kMonthLabelColor = palette::kGrey33;
constexpr int kMonthArrowSize = 22;
constexpr QRgb kMonthArrowColor = palette::kGrey33;
constexpr int kMonthGapBelow = 15;
constexpr int kSectionTitleSize = 18;
constexpr QRgb kSectionTitleColor = palette::kGrey33;
constexpr int kSectionNoteSize = 13;
constexpr QRgb kSectionNoteColor = palette::kGrey88;
constexpr int kSectionNoteGap = 8;
constexpr int kSectionGapAbove = 30;
constexpr int kSectionGapBelow = 12;

// Card header.
constexpr int kCardHeaderRadius = 10;
constexpr QRgb kCardHeaderBorderColor = palette::kGreyE5;
constexpr int kCardHeaderPaddingSide = 20;
constexpr int kCardHeaderPaddingTop = 15;
constexpr int kCardHeaderPaddingBottom = 5;
constexpr int kCardHeaderContentBottom = 12;
constexpr int kCardHeaderImageHeight = 40;
constexpr int kCardHeaderImageGap = 12;
constexpr int kCardHeaderNameSize = 15;
constexpr QRgb kCardHeaderNameColor = palette::kGrey33;
constexpr int kCardHeaderCompanySize = 13;
constexpr QRgb kCardHeaderCompanyColor = palette::kGrey77;
constexpr int kCardHeaderMoreTop = 3;

}  // namespace quendra::mycard_style
