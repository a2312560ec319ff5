// Sizes that screens of several features share: the content frame, the white
// panels they lay their sections on and the month header above a month's
// figures. A feature's style header keeps only the sizes that are its own.
#pragma once

namespace quendra::metrics {

// Hairline border of panels, card frames and separators.
constexpr int kHairlineWidth = 1;

// White panels.
constexpr int kPanelCornerRadius = 10;
// Inside a panel, and between panels stacked in a column.
constexpr int kPanelPadding = 16;
constexpr int kPanelVerticalPadding = 14;
constexpr int kPanelGap = 12;
// A titled panel: its title line, then its parts.
constexpr int kPanelTitleFontSize = 15;
constexpr int kPanelTitleGap = 10;
constexpr int kPanelTitleNoteGap = 12;
constexpr int kPanelNoteFontSize = 12;

// The month header: the month that opens the picker, with its arrow.
constexpr int kMonthHeaderHeight = 44;
constexpr int kMonthHeaderFontSize = 20;
constexpr int kMonthArrowSize = 24;
// Also the corner of small text buttons beside it.
constexpr double kMonthHeaderCornerRadius = 6;

}  // namespace quendra::metrics
