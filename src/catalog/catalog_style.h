// The look of the catalogue tab, its option panel, the highlighted texts and
// the card-detail screen.
#pragma once

#include <QRgb>

namespace quendra::catalog_style {

// Text styles of the theme used by the rows.
constexpr int kBodyMediumSize = 14;
// QRgb is 0xAARRGGBB, so these two text colours are black with alpha 0xDD and 0x8A, and the small
// text lets more of the background through.
constexpr QRgb kBodyMediumColor = 0xDD000000;
constexpr int kBodySmallSize = 12;
constexpr QRgb kBodySmallColor = 0x8A000000;

// Highlighted texts.
constexpr int kHighlightDefaultMaxLines = 4;
// Summaries stop at two lines, half the default of four.
constexpr int kSummaryMaxLines = 2;
constexpr int kBadgeFontSize = 9;
constexpr QRgb kBadgeTextColor = 0xFF888888;
constexpr int kBadgeHorizontalPadding = 4;
constexpr QRgb kBadgeBorderColor = 0xFFDDDDDD;
constexpr double kBadgeCornerRadius = 3;
constexpr int kBadgeGap = 3;
constexpr int kBadgeRaise = 1;

// Search bar.
constexpr int kSearchBarHeight = 56;
constexpr int kSearchBarSidePadding = 16;
constexpr int kSearchTitleSize = 20;
// The same 0xFFF2F2F7 appears again as kResultHeaderBackground and kOptionPanelBackground, but
// each is its own constant, so changing one leaves the others as they are.
constexpr QRgb kSearchBarPanelBackground = 0xFFF2F2F7;
constexpr int kSearchHintSize = 14;
constexpr QRgb kSearchHintColor = 0xFFB3B1B1;
constexpr int kSearchTextSize = 20;
constexpr QRgb kSearchTextColor = 0xFF555555;
constexpr int kSearchClearExtraInset = 12;
constexpr int kSearchUnderlineRadius = 4;
// The alpha byte 0x61 makes the underline a partly transparent black.
constexpr QRgb kSearchUnderlineColor = 0x61000000;
constexpr int kSearchIconSize = 24;
constexpr QRgb kSearchIconColor = 0xFF9E9E9E;
constexpr int kSearchIconButtonSize = 48;
constexpr int kSearchShadowHeight = 2;
constexpr QRgb kSearchShadowColor = 0x33000000;
// 300 ms, the same as kScrollToTopMs, but set separately.
constexpr int kKeywordDebounceMs = 300;

// Results area.
constexpr double kLoadingStroke = 3;
constexpr QRgb kLoadingColor = 0xFFCCCCCC;
constexpr int kResultHeaderHeight = 54;
constexpr QRgb kResultHeaderBackground = 0xFFF2F2F7;
constexpr int kResultIconSize = 17;
constexpr int kResultCountSize = 17;
constexpr int kResultTextSize = 12;
// The FF alpha byte makes this grey fully opaque, unlike the translucent theme text colours at the
// top.
constexpr QRgb kResultTextColor = 0xFFAAAAAA;
constexpr int kResultIconGap = 4;
constexpr int kPanelCornerRadius = 10;
constexpr QRgb kPanelBorderColor = 0xFFDDDDDD;
constexpr int kPanelEdgeHeight = 16;

// Card rows.
constexpr int kRowSidePadding = 16;
constexpr int kRowVerticalPadding = 8;
constexpr int kRowContentHeight = 54;
constexpr int kRowGap = 14;
constexpr int kRowTextGap = 2;

// Footer.
constexpr int kFooterLoadingStripHeight = 60;
constexpr int kFooterLoadingSize = 20;
constexpr int kTopLinkGap = 10;
constexpr int kTopLinkHeight = 50;
constexpr int kTopLinkIconSize = 18;
constexpr int kTopLinkTextSize = 15;
constexpr QRgb kTopLinkColor = 0xFF888888;
constexpr int kMoreCardsThreshold = 10;

// Scrolling.
constexpr int kScrollToTopMs = 300;
constexpr int kGoToTopShowOffset = 1500;
constexpr int kGoToTopButtonOffset = 500;
constexpr int kGoToTopSize = 40;
constexpr int kGoToTopIconSize = 20;
// The ring uses the same grey, 0xFF9E9E9E, as kSearchIconColor.
constexpr QRgb kGoToTopRingColor = 0xFF9E9E9E;
constexpr int kGoToTopMargin = 16;

// Search-option panel.
constexpr int kOptionPanelExpandedHeight = 275;
// Equal to kSearchBarHeight, but an independent constant.
constexpr int kOptionPanelBarHeight = 56;
constexpr int kOptionPanelStripHeight = 20;
// Derived rather than fixed: 56 + 20 = 76, so changing the bar or strip height moves the collapsed
// height with it.
constexpr int kOptionPanelCollapsedHeight = kOptionPanelBarHeight + kOptionPanelStripHeight;
constexpr QRgb kOptionPanelBackground = 0xFFF2F2F7;
constexpr int kOptionPanelTopGap = 17;
constexpr int kOptionPanelInnerSide = 15;
constexpr int kOptionPanelInnerVertical = 7;
constexpr int kOptionRowNameWidth = 65;
constexpr int kOptionRowHeight = 40;
constexpr int kOptionRowNameSize = 13;
constexpr int kOptionButtonHeight = 30;
constexpr int kOptionButtonTextSize = 13;
// The alpha here is 0xF3, not 0xFF, so selected text is slightly translucent while the unselected
// 0xFF777777 is opaque.
constexpr QRgb kOptionSelectedText = 0xF3555555;
constexpr QRgb kOptionUnselectedText = 0xFF777777;
constexpr QRgb kOptionSelectedBackground = 0xFFEEEEEE;
constexpr int kOptionButtonSideMargin = 5;
constexpr int kOptionButtonPadding = 8;
constexpr int kOptionButtonCornerRadius = 4;
constexpr int kCompanyLogoHeight = 18;

// Collapsed bar.
constexpr double kCollapsedFadeStart = 120;
// With a start of 120 and a length of 40, the fade spans 120 to 160.
constexpr double kCollapsedFadeLength = 40;
constexpr int kCollapsedTopGap = 14;
constexpr int kCollapsedGapAfterTags = 15;
constexpr int kShowOptionsStripHeight = 17;
constexpr int kShowOptionsLineOffset = 8;
constexpr QRgb kShowOptionsLineColor = 0xFFDFDFDF;
constexpr int kShowOptionsButtonWidth = 100;
constexpr int kShowOptionsLeftPadding = 5;
constexpr int kShowOptionsTextSize = 12;
constexpr QRgb kShowOptionsTextColor = 0xFF999999;
constexpr int kShowOptionsIconSize = 16;
constexpr int kOptionScrollToTopMs = 200;
// The same 200 ms as kOptionScrollToTopMs, but set separately.
constexpr int kTagDeselectDelayMs = 200;

// Tags of the collapsed bar.
constexpr int kTagHeight = 30;
constexpr int kTagTextSize = 13;
constexpr QRgb kTagSelectedText = 0xFF333333;
constexpr QRgb kTagUnselectedText = 0xFF777777;
constexpr int kTagCloseGap = 3;
constexpr int kTagCloseIconSize = 11;
constexpr int kTagLeftPadding = 12;
constexpr int kTagRightPadding = 7;
constexpr int kTagOuterMargin = 4;

// Card detail.
constexpr int kDetailPanelGap = 25;
constexpr int kDetailPanelInnerSide = 24;
constexpr int kDetailTopGap = 35;
constexpr int kDetailImageHeight = 140;
constexpr int kDetailGapAfterImage = 25;
constexpr int kDetailNameSize = 20;
// The same colour as kBenefitCategoryColor and kTagSelectedText, each kept as its own constant.
constexpr QRgb kDetailNameColor = 0xFF333333;
constexpr int kDetailNameWidthInset = 140;
constexpr int kDetailGapAfterName = 5;
constexpr int kDetailSummarySize = 14;
constexpr int kDetailGapAfterSummary = 20;
constexpr int kDetailGapAfterRows = 10;
constexpr int kDetailButtonHeight = 40;
constexpr int kDetailButtonTextSize = 16;
constexpr int kDetailButtonIconSize = 16;
constexpr int kDetailButtonIconGap = 1;
constexpr int kDetailBottomGap = 20;
constexpr int kBenefitsTopGap = 20;
constexpr int kBenefitsTitleSize = 20;
constexpr int kBenefitsTitleHeight = 25;
constexpr int kBenefitsGapAfterTitle = 9;
// Declared as a double so that 1.5 survives; an int constant would truncate it to 1.
constexpr double kBenefitsRuleThickness = 1.5;
constexpr QRgb kBenefitsRuleColor = 0xFF666666;
constexpr int kBenefitsGapAfterRule = 20;
constexpr int kBenefitCornerRadius = 8;
constexpr int kBenefitRightPadding = 10;
constexpr int kBenefitCategorySize = 16;
constexpr QRgb kBenefitCategoryColor = 0xFF333333;
constexpr int kBenefitSummarySize = 14;
constexpr QRgb kBenefitSummaryColor = 0xFF777777;
constexpr int kBenefitDescriptionSize = 14;
// Benefit texts step down from category 16 to summary and description 14, and their greys lighten
// from 0xFF333333 through 0xFF777777 to 0xFF9E9E9E.
constexpr QRgb kBenefitDescriptionColor = 0xFF9E9E9E;
constexpr int kBenefitInnerGap = 4;
constexpr int kBenefitGap = 25;

}  // namespace quendra::catalog_style
