// The expenses analysis on paper: the month's headline, the six-month chart
// with its legend, the category donut and the lists, page after page, drawn
// by the same chart and list code as the screen.
#pragma once

class QPagedPaintDevice;

namespace quendra {

struct SpendingView;

// False when the device would not start painting.
bool paintSpendingReport(QPagedPaintDevice& device, const SpendingView& view);

}  // namespace quendra
