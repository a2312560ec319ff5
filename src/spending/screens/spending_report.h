// The expenses analysis on paper: the month's headline, the six-month chart
// with its legend, the category donut and the lists, page after page, drawn
// by the same chart and list code as the screen.
#pragma once

#include <QSizeF>
#include <QStringList>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace quendra {

struct SpendingView;

// What one printed page holds besides its rows and charts.
struct ReportPage {
    QStringList headings;  // section headings drawn on it, "(계속)" where a section goes on
    QString footer;        // its number, "2 / 5"
};

// Margins of at least 15 mm on every side; false when the device would not
// start painting.
bool paintSpendingReport(QPagedPaintDevice& device, const SpendingView& view);
// The same on pages of `pageSize` (the painter's own pixels, inside the
// margins); `newPage` moves the painter on to the next page.
std::vector<ReportPage> paintSpendingReport(QPainter& painter, const QSizeF& pageSize,
                                            const std::function<void()>& newPage,
                                            const SpendingView& view);

}  // namespace quendra
