// The expenses analysis on paper: the month's headline, the six-month chart
// with its legend, the category donut and the lists, page after page, drawn
// by the same chart and list code as the screen.
#pragma once

#include <QSizeF>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace quendra {

struct SpendingView;

// False when the device would not start painting.
bool paintSpendingReport(QPagedPaintDevice& device, const SpendingView& view);
// The same on pages of `pageSize` (the painter's own pixels); `newPage` moves
// the painter on to the next page.
void paintSpendingReport(QPainter& painter, const QSizeF& pageSize,
                         const std::function<void()>& newPage, const SpendingView& view);

}  // namespace quendra
