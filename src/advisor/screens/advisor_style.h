// Named sizes and colour roles of the card-advisor screens (ranking, compare
// tray, comparison), over the one palette.
#pragma once

#include <QRgb>

#include "palette.h"
#include "style.h"

namespace quendra::advisor_style {

// Panels of the ranking page: the shared padding and gap (metrics.h), a
// larger title, the shared note.
using metrics::kPanelGap;
using metrics::kPanelPadding;
constexpr int kSectionTitleSize = 17;
constexpr QRgb kSectionTitleColor = style::kTitleText;
constexpr int kNoteSize = metrics::kPanelNoteFontSize;
constexpr QRgb kNoteColor = style::kNoteText;
constexpr int kProfileLineGap = 4;
constexpr int kConversionButtonHeight = 32;

// Progress of the catalogue fetch.
constexpr int kProgressBarHeight = 6;
constexpr int kProgressTextSize = 14;
constexpr QRgb kProgressTextColor = palette::kGrey66;
constexpr QRgb kProgressTrackColor = palette::kGreyEE;

// One ranked card.
constexpr int kRowHeight = 96;
constexpr int kRowPadding = 12;
constexpr int kRowPictureHeight = 60;
constexpr int kRowPictureGap = 12;
constexpr int kRowRankWidth = 28;
constexpr int kRowRankSize = 15;
constexpr QRgb kRowRankColor = palette::kGrey99;
constexpr int kRowNameSize = 15;
constexpr QRgb kRowNameColor = style::kTitleText;
constexpr int kRowCompanySize = 12;
constexpr QRgb kRowCompanyColor = style::kNoteText;
// A card the user holds: its company line says so, with what it paid.
constexpr QRgb kRowHeldColor = palette::kGreen900;
constexpr int kRowFigureSize = 16;
constexpr QRgb kRowNegativeFigureColor = palette::kGrey77;
constexpr int kRowDetailSize = 12;
constexpr QRgb kRowDetailColor = palette::kGrey66;
constexpr QRgb kRowWarningColor = palette::kRed500;
constexpr QRgb kRowSeparatorColor = style::kRowDivider;
constexpr int kRowLineGap = 2;

// Breakdown under an opened row.
constexpr int kBreakdownPadding = 14;
constexpr int kBreakdownItemGap = 8;
constexpr int kBreakdownTitleSize = 13;
constexpr QRgb kBreakdownTitleColor = style::kTitleText;
constexpr int kBreakdownTextSize = 12;
constexpr QRgb kBreakdownTextColor = palette::kGrey77;
constexpr QRgb kBreakdownExcludedColor = palette::kGrey99;
constexpr QRgb kBreakdownBackground = palette::kGroupedBackground;

// The compare tray at the bottom of the catalogue.
constexpr int kTrayHeight = 56;
constexpr int kTrayPadding = 8;
constexpr int kTrayChipHeight = 32;
constexpr int kTrayChipMaxWidth = 150;
constexpr int kTrayChipTextSize = 12;
constexpr QRgb kTrayChipColor = palette::kGreyEE;
constexpr QRgb kTrayChipTextColor = style::kTitleText;
constexpr int kTrayChipRadius = 16;
constexpr int kTrayCloseIconSize = 12;
constexpr double kTrayCloseStroke = 1.5;
constexpr int kTrayButtonTextSize = 14;
constexpr QRgb kTrayBackground = style::kPanelFill;
constexpr QRgb kTrayBorder = style::kHairlineColor;
constexpr int kTrayButtonRadius = 8;
constexpr int kTrayButtonPadding = 14;
constexpr QRgb kTrayButtonDisabledBackground = palette::kGreyEE;
constexpr QRgb kTrayButtonDisabledText = palette::kGreyAA;

// The comparison table.
constexpr int kTableLabelColumnWidth = 104;
constexpr int kTableCardColumnWidth = 170;
constexpr int kTablePictureRowHeight = 96;
constexpr int kTablePictureHeight = 80;
constexpr int kTableTextSize = 13;
constexpr int kTableLabelSize = 12;
constexpr QRgb kTableTextColor = style::kTitleText;
constexpr QRgb kTableBackground = style::kPanelFill;
constexpr QRgb kTableLabelColor = palette::kGrey66;
constexpr QRgb kTableLabelBackground = palette::kGroupedBackground;
constexpr QRgb kTableGridColor = style::kHairlineColor;
constexpr QRgb kTableNoneColor = palette::kGreyAA;
constexpr int kTableCellPadding = 6;
constexpr int kTableRemoveRowHeight = 36;
// The print-out: page margins and type in points.
constexpr int kPrintMarginMm = 12;
constexpr int kPrintTitleSizePt = 14;
constexpr int kPrintTextSizePt = 9;

// "어떤 카드로?": the fields, the ranked cards for one payment, the plan and
// the frequent shops.
constexpr int kFieldTextSize = 15;
constexpr int kFieldGap = 8;
constexpr int kAmountFieldWidth = 150;
constexpr QRgb kFieldErrorColor = palette::kRed500;
constexpr int kChoiceGap = 10;
constexpr int kChoiceNameSize = 15;
constexpr QRgb kChoiceNameColor = style::kTitleText;
constexpr int kChoiceValueSize = 15;
constexpr int kChoiceReasonSize = 12;
constexpr QRgb kChoiceReasonColor = palette::kGrey66;
constexpr QRgb kChoiceNothingColor = palette::kGrey99;

}  // namespace quendra::advisor_style
