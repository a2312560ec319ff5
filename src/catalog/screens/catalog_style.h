// The look of the catalogue tab, its option panel, its rows' texts and the
// card-detail screen.
#pragma once

#include <QRgb>

#include "palette.h"
#include "style.h"

namespace quendra::catalog_style {

// Text styles of the theme used by the rows.
constexpr int kBodyMediumSize = 14;
// Colours are QRgb values from the shared palette, turned into QColor with fromRgba where used.
constexpr QRgb kBodyMediumColor = palette::kBlack87;
constexpr int kBodySmallSize = 12;
constexpr QRgb kBodySmallColor = palette::kBlack54;

// Highlighted texts (their badge and default line limit: style.h).
constexpr int kSummaryMaxLines = 2;

// Search bar.
constexpr int kSearchBarHeight = 56;
// The bar's left padding; in the bottom-navigation style the right padding is half of it, 8 px.
constexpr int kSearchBarSidePadding = 16;
constexpr int kSearchTitleSize = 20;
// The same background as the result header and the option panel.
constexpr QRgb kSearchBarPanelBackground = palette::kGroupedBackground;
// The hint is 14 px regular while typed text is 20 px bold; the field switches between them as it
// empties and fills.
constexpr int kSearchHintSize = 14;
constexpr QRgb kSearchHintColor = palette::kGreyB3;
constexpr int kSearchTextSize = 20;
constexpr QRgb kSearchTextColor = palette::kGrey55;
// In the top-tab style the clear button's right edge moves this many pixels further right.
constexpr int kSearchClearExtraInset = 12;
// Radius of the field box's top corners when it carries the underline.
constexpr int kSearchUnderlineRadius = 4;
// Colour of the 1 px bottom border of the field box in the top-tab style.
constexpr QRgb kSearchUnderlineColor = palette::kBlack38;
constexpr int kSearchIconSize = 24;
// Also the go-to-top ring colour: both come from the same palette entry.
constexpr QRgb kSearchIconColor = palette::kMaterialGrey500;
// Side of each square tap area in the bar, the spacing the field reserves for the clear button,
// and the width each title action takes from the clear button's position.
constexpr int kSearchIconButtonSize = 48;
// Height of the shadow under the bottom-navigation bar, which fades into kSearchShadowColor.
constexpr int kSearchShadowHeight = 2;
constexpr QRgb kSearchShadowColor = palette::kBlack20;
// Wait in milliseconds after typing.
constexpr int kKeywordDebounceMs = 300;

// Results area.
constexpr double kLoadingStroke = 3;
constexpr QRgb kLoadingColor = palette::kGreyCC;
constexpr int kResultHeaderHeight = 54;
constexpr QRgb kResultHeaderBackground = palette::kGroupedBackground;
constexpr int kResultIconSize = 17;
constexpr int kResultCountSize = 17;
constexpr int kResultTextSize = 12;
constexpr QRgb kResultTextColor = palette::kGreyAA;
constexpr int kResultIconGap = 4;
// The results' panel: the shared corner and border.
using metrics::kPanelCornerRadius;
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
constexpr QRgb kTopLinkColor = palette::kGrey88;
constexpr int kMoreCardsThreshold = 10;

// Scrolling.
constexpr int kScrollToTopMs = 300;
constexpr int kGoToTopShowOffset = 1500;
constexpr int kGoToTopButtonOffset = 500;
// Diameter of the go-to-top button; with the 20 px icon the arrow sits 10 px in from each edge.
constexpr int kGoToTopSize = 40;
constexpr int kGoToTopIconSize = 20;
// The ring and the arrow share this colour.
constexpr QRgb kGoToTopRingColor = palette::kMaterialGrey500;
constexpr int kGoToTopMargin = 16;

// Search-option panel.
constexpr int kOptionPanelExpandedHeight = 275;
constexpr int kOptionPanelBarHeight = 56;
constexpr int kOptionPanelStripHeight = 20;
// 56 + 20 = 76 px.
constexpr int kOptionPanelCollapsedHeight = kOptionPanelBarHeight + kOptionPanelStripHeight;
constexpr QRgb kOptionPanelBackground = palette::kGroupedBackground;
constexpr int kOptionPanelTopGap = 17;
constexpr int kOptionPanelInnerSide = 15;
constexpr int kOptionPanelInnerVertical = 7;
constexpr int kOptionRowNameWidth = 65;
constexpr int kOptionRowHeight = 40;
constexpr int kOptionRowNameSize = 13;
constexpr int kOptionButtonHeight = 30;
constexpr int kOptionButtonTextSize = 13;
constexpr QRgb kOptionSelectedText = palette::kGrey55Translucent;
constexpr QRgb kOptionUnselectedText = palette::kGrey77;
constexpr QRgb kOptionSelectedBackground = palette::kGreyEE;
constexpr int kOptionButtonSideMargin = 5;
constexpr int kOptionButtonPadding = 8;
constexpr int kOptionButtonCornerRadius = 4;
constexpr int kCompanyLogoHeight = 18;

// Collapsed bar.
constexpr double kCollapsedFadeStart = 120;
constexpr double kCollapsedFadeLength = 40;
constexpr int kCollapsedTopGap = 14;
constexpr int kCollapsedGapAfterTags = 15;
constexpr int kShowOptionsStripHeight = 17;
constexpr int kShowOptionsLineOffset = 8;
constexpr QRgb kShowOptionsLineColor = palette::kGreyDF;
constexpr int kShowOptionsButtonWidth = 100;
constexpr int kShowOptionsLeftPadding = 5;
constexpr int kShowOptionsTextSize = 12;
constexpr QRgb kShowOptionsTextColor = palette::kGrey99;
constexpr int kShowOptionsIconSize = 16;
// Durations in milliseconds.
constexpr int kOptionScrollToTopMs = 200;
constexpr int kTagDeselectDelayMs = 200;

// Tags of the collapsed bar.
constexpr int kTagHeight = 30;
constexpr int kTagTextSize = 13;
constexpr QRgb kTagSelectedText = palette::kGrey33;
constexpr QRgb kTagUnselectedText = palette::kGrey77;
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
constexpr QRgb kDetailNameColor = palette::kGrey33;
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
// Buttons other features add below the action button ("비교에 담기").
constexpr int kDetailCardActionGap = 8;
constexpr int kDetailCardActionTextSize = 14;
constexpr QRgb kDetailCardActionTextColor = palette::kGrey55;
constexpr int kBenefitsTopGap = 20;
constexpr int kBenefitsTitleSize = 20;
constexpr int kBenefitsTitleHeight = 25;
constexpr int kBenefitsGapAfterTitle = 9;
constexpr double kBenefitsRuleThickness = 1.5;
constexpr QRgb kBenefitsRuleColor = palette::kGrey66;
constexpr int kBenefitsGapAfterRule = 20;
constexpr int kBenefitCornerRadius = 8;
constexpr int kBenefitRightPadding = 10;
constexpr int kBenefitCategorySize = 16;
constexpr QRgb kBenefitCategoryColor = palette::kGrey33;
constexpr int kBenefitSummarySize = 14;
constexpr QRgb kBenefitSummaryColor = palette::kGrey77;
constexpr int kBenefitDescriptionSize = 14;
constexpr QRgb kBenefitDescriptionColor = palette::kMaterialGrey500;
constexpr int kBenefitInnerGap = 4;
constexpr int kBenefitGap = 25;

// Texts on fixed backgrounds.
constexpr QRgb kDetailButtonTextColor = palette::kWhite;
// Colour of the bar's title text.
constexpr QRgb kSearchTitleColor = palette::kGrey33;
constexpr QRgb kOptionRowNameColor = palette::kBlack;

}  // namespace quendra::catalog_style
