// Sizes and colours of the expenses tab.
#pragma once

#include <QRgb>

#include "metrics.h"
#include "palette.h"
#include "style.h"

namespace quendra::spending_style {

// The column: the month row and the sections below each other, the panels'
// gap apart (their look and the month header's: metrics.h).
constexpr int kColumnBottomPadding = 24;

// Previous and next arrows round the month that opens the picker.
constexpr int kMonthStepButtonSize = 36;
constexpr QRgb kMonthStepColor = palette::kGrey55;
constexpr QRgb kMonthStepDisabledColor = palette::kGreyCC;

// Headline.
constexpr int kHeadlineLabelFontSize = 14;
constexpr QRgb kHeadlineLabelColor = palette::kGrey77;
constexpr int kHeadlineTotalFontSize = 26;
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
constexpr QRgb kActionButtonBorder = palette::kGreyCC;
constexpr double kActionButtonCornerRadius = 6;
constexpr int kActionButtonPadding = 12;
constexpr int kActionButtonSpacing = 8;

// Rows of the lists.
constexpr int kRowHeight = 52;
constexpr int kRowTitleFontSize = 14;
constexpr QRgb kRowTitleColor = style::kTitleText;
constexpr int kRowSubtitleFontSize = 12;
constexpr QRgb kRowSubtitleColor = style::kNoteText;
constexpr int kRowAmountFontSize = 14;
constexpr QRgb kRowAmountColor = style::kTitleText;
constexpr int kRowNoteFontSize = 12;
constexpr QRgb kRowNoteColor = style::kNoteText;
// Spending that did not count: its note stands out.
constexpr QRgb kRowWarningColor = palette::kSeriesOrange;
constexpr QRgb kRowLinkColor = palette::kGrey55;
constexpr QRgb kRowDivider = style::kRowDivider;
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

// Printing: the page is laid out this many logical pixels wide.
constexpr double kPrintPageWidth = 640;
constexpr double kPrintSectionGap = 18;
constexpr int kPrintTitleFontSize = 18;
constexpr int kPrintHeadingFontSize = 14;
constexpr double kPrintHeadingHeight = 26;
constexpr double kPrintChartHeight = 190;
constexpr double kPrintDonutHeight = 200;
constexpr QRgb kPrintText = style::kTitleText;
// Paper keeps at least this margin on every side, whatever the device offers.
constexpr double kPrintMarginMillimetres = 15;
// The page number ("2 / 5") at the foot of every page.
constexpr double kPrintFooterHeight = 28;
constexpr int kPrintFooterFontSize = 11;
constexpr QRgb kPrintFooterColor = palette::kGrey88;

}  // namespace quendra::spending_style
