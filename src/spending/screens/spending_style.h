// Sizes and colours of the expenses tab.
#pragma once

#include <QRgb>

#include "palette.h"

namespace quendra::spending_style {

// The column: sections below each other.
constexpr int kSectionSpacing = 12;
constexpr int kColumnBottomPadding = 24;

// Month header: previous and next arrows round the month that opens the picker.
constexpr int kMonthHeaderHeight = 44;
constexpr int kMonthHeaderFontSize = 20;
constexpr QRgb kMonthHeaderColor = palette::kGrey33;
constexpr int kMonthArrowSize = 24;
constexpr int kMonthStepButtonSize = 36;
constexpr QRgb kMonthStepColor = palette::kGrey55;
constexpr QRgb kMonthStepDisabledColor = palette::kGreyCC;
constexpr double kMonthHeaderCornerRadius = 6;

// White panels.
constexpr QRgb kPanelBackground = palette::kWhite;
constexpr QRgb kPanelBorder = palette::kGreyDD;
constexpr int kPanelBorderWidth = 1;
constexpr double kPanelCornerRadius = 10;
constexpr int kPanelHorizontalPadding = 16;
constexpr int kPanelVerticalPadding = 14;
constexpr int kPanelTitleFontSize = 15;
constexpr QRgb kPanelTitleColor = palette::kGrey33;
constexpr int kPanelTitleGap = 10;
constexpr int kPanelNoteFontSize = 12;
constexpr QRgb kPanelNoteColor = palette::kGrey88;

// Headline.
constexpr int kHeadlineLabelFontSize = 14;
constexpr QRgb kHeadlineLabelColor = palette::kGrey77;
constexpr int kHeadlineTotalFontSize = 26;
constexpr QRgb kHeadlineTotalColor = palette::kGrey33;
constexpr int kHeadlineChangeFontSize = 14;
constexpr QRgb kHeadlineChangeColor = palette::kGrey55;
constexpr int kHeadlineLineGap = 4;
// A missing card's note under the headline.
constexpr int kMissingNoteFontSize = 13;
constexpr QRgb kMissingNoteColor = palette::kSeriesOrange;

// Action buttons ("CSV로 내보내기", "인쇄").
constexpr int kActionButtonHeight = 36;
constexpr int kActionButtonFontSize = 14;
constexpr QRgb kActionButtonText = palette::kGrey44;
constexpr QRgb kActionButtonBackground = palette::kWhite;
constexpr QRgb kActionButtonBorder = palette::kGreyCC;
constexpr double kActionButtonCornerRadius = 6;
constexpr int kActionButtonPadding = 12;
constexpr int kActionButtonSpacing = 8;
constexpr int kActionIconSize = 18;

// Rows of the lists.
constexpr int kRowHeight = 52;
constexpr int kRowTitleFontSize = 14;
constexpr QRgb kRowTitleColor = palette::kGrey33;
constexpr int kRowSubtitleFontSize = 12;
constexpr QRgb kRowSubtitleColor = palette::kGrey88;
constexpr int kRowAmountFontSize = 14;
constexpr QRgb kRowAmountColor = palette::kGrey33;
constexpr int kRowNoteFontSize = 12;
constexpr QRgb kRowNoteColor = palette::kGrey88;
// Spending that did not count: its note stands out.
constexpr QRgb kRowWarningColor = palette::kSeriesOrange;
constexpr QRgb kRowLinkColor = palette::kGrey55;
constexpr QRgb kRowDivider = palette::kGreyEE;
constexpr QRgb kRowSelectedBackground = palette::kGreyEE;
constexpr QRgb kRowHeadingBackground = palette::kGreyF7;
// Texts keep off the edge of a band.
constexpr int kRowBandInset = 8;
constexpr double kRowSwatchSize = 10;
constexpr double kRowSwatchRadius = 2;
constexpr int kRowSwatchGap = 10;
constexpr int kRowColumnGap = 12;
constexpr int kRowLineGap = 2;
constexpr int kRowMenuButtonWidth = 32;
constexpr int kRowMenuIconSize = 18;
constexpr QRgb kRowMenuIconColor = palette::kGreyAA;
// The right column never takes more than this share of a row.
constexpr double kRowRightShare = 0.5;
constexpr int kListEmptyHeight = 44;
constexpr int kListEmptyFontSize = 13;
constexpr QRgb kListEmptyColor = palette::kGreyAA;

// Filter line above the approvals ("외식 결제만 보는 중" with a clear link).
constexpr int kFilterFontSize = 13;
constexpr QRgb kFilterColor = palette::kGrey55;
constexpr int kFilterHeight = 32;

// Sub-headings inside a panel (the reasons of not-counted spending).
constexpr int kSubheadingFontSize = 13;
constexpr QRgb kSubheadingColor = palette::kGrey55;
constexpr int kSubheadingTopGap = 8;

// Printing: the page is laid out this many logical pixels wide.
constexpr double kPrintPageWidth = 640;
constexpr double kPrintSectionGap = 18;
constexpr int kPrintTitleFontSize = 18;
constexpr int kPrintHeadingFontSize = 14;
constexpr double kPrintHeadingHeight = 26;
constexpr double kPrintChartHeight = 190;
constexpr double kPrintDonutHeight = 200;
constexpr QRgb kPrintText = palette::kGrey33;
// Paper keeps at least this margin on every side, whatever the device offers.
constexpr double kPrintMarginMillimetres = 15;
// The page number ("2 / 5") at the foot of every page.
constexpr double kPrintFooterHeight = 28;
constexpr int kPrintFooterFontSize = 11;
constexpr QRgb kPrintFooterColor = palette::kGrey88;

}  // namespace quendra::spending_style
