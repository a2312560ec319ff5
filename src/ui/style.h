// The shared look of the screens: content frame, panels, card pictures and
// the shared elements of UIUtils. Screens of every feature reuse these.
#pragma once

#include <QRgb>

#include "metrics.h"
#include "palette.h"

namespace quendra::style {

// Content frame.
constexpr int kContentMaxWidth = 700;
constexpr int kSideMargin = 15;
constexpr int kVerticalMargin = 20;
constexpr QRgb kPageBackground = palette::kGreyF7;

// Hairline border of panels and card frames; the sizes are in metrics.h.
using metrics::kHairlineWidth;
using metrics::kPanelCornerRadius;
constexpr QRgb kHairlineColor = palette::kGreyDD;
// Panels are white; what lies on one (a fade, a strip) draws over this.
constexpr QRgb kPanelFill = palette::kWhite;
// Texts on a panel: titles and figures, and the small notes beside them.
constexpr QRgb kTitleText = palette::kGrey33;
constexpr QRgb kNoteText = palette::kGrey88;
// Lines between the rows of a list.
constexpr QRgb kRowDivider = palette::kGreyEE;

// Card picture.
constexpr double kLandscapeCardAspectRatio = 1.6;
constexpr double kPortraitCardAspectRatio = 1 / 1.3;
constexpr double kCardCornerRadius = 4;
// The failure look divides a square's height 3 : 4 : 3; the indicator takes the middle.
constexpr double kCardFailureIndicatorShare = 4.0 / 10.0;
constexpr double kCardFailureIndicatorStroke = 2;
// A picture that could not be fetched: a still, neutral frame with a broken-picture mark.
constexpr QRgb kCardBrokenFill = palette::kGreyEE;
constexpr QRgb kCardBrokenMarkColor = palette::kGreyAA;
constexpr double kCardBrokenMarkStroke = 2;

// Progress indicators.
constexpr int kProgressIndicatorSize = 36;
constexpr double kProgressIndicatorStroke = 4;
constexpr int kProgressIndicatorTurnMs = 1333;

// Label/value row.
constexpr int kLabelRowHeight = 25;
constexpr int kLabelRowFontSize = 14;
// The least room between a row's label and its value (a narrow window).
constexpr int kLabelRowMinGap = 8;
constexpr QRgb kLabelRowLabelColor = palette::kGrey77;
constexpr QRgb kLabelRowValueColor = palette::kGrey33;
constexpr int kLabelRowLoadingIndicatorSize = 8;
constexpr double kLabelRowLoadingIndicatorStroke = 2;
constexpr QRgb kLabelRowLoadingColor = palette::kGreyCC;
constexpr int kLabelRowLoadingGap = 5;
constexpr QRgb kLabelRowLoadingTextColor = palette::kGreyAA;

// Highlighted texts and the badge that may lead them.
constexpr int kHighlightDefaultMaxLines = 4;
constexpr int kBadgeFontSize = 9;
constexpr QRgb kBadgeTextColor = palette::kGrey88;
constexpr int kBadgeHorizontalPadding = 4;
constexpr QRgb kBadgeBorderColor = palette::kGreyDD;
constexpr double kBadgeCornerRadius = 3;
constexpr int kBadgeGap = 3;
constexpr int kBadgeRaise = 1;

// Line counter.
constexpr int kLineNumberMaxLines = 10;

// Message panel.
constexpr int kMessageTitleFontSize = 18;
constexpr QRgb kMessageTitleColor = palette::kGrey66;
constexpr int kMessageTitleGap = 3;
constexpr int kMessageDescriptionFontSize = 14;
constexpr QRgb kMessageDescriptionColor = palette::kGrey88;
constexpr int kMessageButtonGap = 5;

// Retry link of the error panel.
constexpr int kRetryFontSize = 12;
constexpr QRgb kRetryColor = palette::kGrey88;
constexpr int kRetryIconSize = 13;
constexpr int kRetryVerticalPadding = 5;

// Loading panel.
constexpr double kLoadingIndicatorStroke = 3;
constexpr int kLoadingIndicatorGap = 30;

// Big button.
constexpr int kBigButtonHeight = 40;
constexpr int kBigButtonFontSize = 16;
constexpr int kBigButtonIconSize = 16;
constexpr int kBigButtonIconGap = 1;
constexpr int kBigButtonCornerRadius = 4;
constexpr int kBigButtonHorizontalPadding = 16;

// More link.
constexpr int kMoreLinkFontSize = 12;
constexpr QRgb kMoreLinkColor = palette::kGrey55;
constexpr int kMoreLinkIconSize = 11;
constexpr QRgb kMoreLinkIconColor = palette::kGrey88;

// Tap feedback of links and rows: a light veil while pressed or hovered.
constexpr QRgb kPressedVeil = palette::kBlack12;
constexpr QRgb kHoverVeil = palette::kBlack4;

// Keyboard focus: a ring in the theme's primary colour, inside the control's edge.
constexpr double kFocusRingWidth = 2;
constexpr double kFocusRingInset = 1;

// Snack bar.
constexpr QRgb kSnackBarBackground = palette::kGrey32;
constexpr QRgb kSnackBarText = palette::kWhite;
constexpr int kSnackBarFontSize = 14;
constexpr int kSnackBarHorizontalPadding = 16;
constexpr int kSnackBarVerticalPadding = 14;
constexpr int kSnackBarMinHeight = 48;
constexpr int kSnackBarDisplayMs = 4000;

// Title bar of pages.
constexpr int kTitleBarHeight = 56;
constexpr int kTitleBarSidePadding = 16;
constexpr int kTitleBarEdgeInset = 4;
constexpr int kTitleBarIconSize = 24;
constexpr int kTitleBarButtonSize = 48;
constexpr QRgb kTitleBarShadow = palette::kBlack20;

// Text weights by their usual names.
constexpr int kWeightLight = 300;
constexpr int kWeightRegular = 400;
constexpr int kWeightMedium = 500;
constexpr int kWeightSemiBold = 600;
constexpr int kWeightBold = 700;

constexpr QRgb kBigButtonTextColor = palette::kWhite;

// The application frame.

constexpr QRgb kBodyText = palette::kBlack87;
constexpr char kCjkFallbackFamily[] = "Noto Sans CJK KR";
constexpr char kWindowTitle[] = "카드정보 '퀜드라'";

}  // namespace quendra::style
