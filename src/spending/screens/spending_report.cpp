/*
 * Draws a SpendingView as a paged report through any QPainter, in the page's order: title, total,
 * change and missing-card lines, the bar chart with its legend, the category donut and rows, then
 * the card, uncounted, merchant and approval lists. ReportWriter keeps a running y in logical
 * units of a fixed page width, scaled to the device, and starts a new page when a block does not
 * fit. Row lists are split across pages under a "continued" heading. Each footer reads "n / N", so
 * the layout runs twice: once into a QPicture to count pages, then for real with that count.
 */
#include "spending_report.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <algorithm>

#include "charts.h"
#include "shared_widgets.h"
#include "spending_presenter.h"
#include "spending_row_list.h"
#include "spending_style.h"
#include "style.h"

namespace quendra {
namespace ss = spending_style;
namespace st = spending_texts;

namespace {

// Lays blocks out down the page in logical pixels and starts a new page
// when the next block does not fit; numbers the pages out of `pageCount`.
class ReportWriter {
public:
    // scale_ maps the fixed logical width onto the device: a page twice kPrintPageWidth wide draws
    // at scale 2. pageHeight_ is the logical height above the footer band, but never less than one
    // heading plus one row, so even a tiny page fits a heading with its first row.
    ReportWriter(QPainter& painter, const QSizeF& pageSize, std::function<void()> newPage,
                 int pageCount)
        : painter_(painter), newPage_(std::move(newPage)), pageCount_(pageCount) {
        scale_ = pageSize.width() / ss::kPrintPageWidth;
        // The foot of each page holds its number.
        pageHeight_ = std::max(ss::kPrintHeadingHeight + SpendingRowList::rowHeight(),
                               pageSize.height() / scale_ - ss::kPrintFooterHeight);
        // The first page exists from the start, with the painter already scaled.
        pages_.emplace_back();
        applyScale();
    }

    double width() const { return ss::kPrintPageWidth; }

    // Room for `height` on this page, else a new page.
    void reserve(double height) {
        // At the top of a page (y_ is 0) nothing breaks, so a block taller than a page is drawn
        // there rather than starting an empty page.
        if (y_ > 0 && y_ + height > pageHeight_) newPage();
    }
    // Reserves room, then returns the block's top and moves y past it.
    double take(double height) {
        reserve(height);
        const double top = y_;
        y_ += height;
        return top;
    }
    double left() const { return std::max(0.0, pageHeight_ - y_); }
    // Capped at pageHeight_, so a gap at the foot of a page makes the next block start a new page.
    void gap(double height) { y_ = std::min(pageHeight_, y_ + height); }

    void text(const QString& line, int size, int weight, QRgb colour, double height) {
        // An empty line takes no space, so an empty change text leaves no blank band.
        if (line.isEmpty()) return;
        const double top = take(height);
        drawLine(line, size, weight, colour, QRectF(0, top, width(), height), Qt::AlignLeft);
    }

    // section_ remembers the title so later pages of the same list can repeat it.
    void heading(const QString& title, const QString& note = {}) {
        // A heading stays with the first row below it.
        reserve(ss::kPrintHeadingHeight + SpendingRowList::rowHeight());
        section_ = title;
        drawHeading(title);
        if (!note.isEmpty()) {
            text(note, metrics::kPanelNoteFontSize, style::kWeightMedium, style::kNoteText,
                 ss::kPrintHeadingHeight);
        }
    }

    // rows is taken by value so hasMenu can be cleared without touching the view. An empty list is
    // drawn once at its content height, showing emptyText.
    void rows(QList<SpendingRow> rows, const QString& emptyText) {
        for (SpendingRow& row : rows) row.hasMenu = false;  // nothing to press on paper
        SpendingRowList list;
        list.setRows(rows);
        list.setEmptyText(emptyText);
        if (rows.isEmpty()) {
            const double top = take(list.contentHeight());
            list.render(painter_, QRectF(0, top, width(), list.contentHeight()));
            return;
        }
        int first = 0;
        while (first < rows.size()) {
            // Counts how many whole rows fit in what is left. When none fit, the next page gets a
            // continued heading, and at least one row is placed even if a row is taller than the
            // page.
            int fit = int(left() / SpendingRowList::rowHeight());
            if (fit < 1) {
                newPage();
                // The reader of a later page still sees which list this is.
                if (!section_.isEmpty()) drawHeading(section_ + st::kContinued);
                fit = std::max(1, int(left() / SpendingRowList::rowHeight()));
            }
            // With 10 rows left and room for 4, this page takes 4 and the loop goes on to a new
            // page.
            const int count = std::min(fit, int(rows.size()) - first);
            const double height = count * SpendingRowList::rowHeight();
            const double top = take(height);
            list.render(painter_, QRectF(0, top, width(), height), first, count);
            first += count;
        }
    }

    QRectF block(double height) { return QRectF(0, take(height), width(), height); }

    // Numbers the last page; what each page held.
    std::vector<ReportPage> finish() {
        drawFooter();
        return std::move(pages_);
    }

private:
    void drawHeading(const QString& title) {
        text(title, ss::kPrintHeadingFontSize, style::kWeightBold, ss::kPrintText,
             ss::kPrintHeadingHeight);
        // Every drawn heading is recorded on its page, continued headings included.
        pages_.back().headings << title;
    }
    void drawLine(const QString& line, int size, int weight, QRgb colour, const QRectF& box,
                  Qt::Alignment horizontal) {
        const QFont font = textFont(size, weight);
        painter_.setFont(font);
        painter_.setPen(QColor::fromRgba(colour));
        painter_.drawText(box, horizontal | Qt::AlignVCenter,
                          QFontMetricsF(font).elidedText(line, Qt::ElideRight, box.width()));
    }
    void drawFooter() {
        ReportPage& page = pages_.back();
        // n is the number of pages so far. In the counting pass pageCount_ is 0.
        page.footer = QStringLiteral("%1 / %2").arg(pages_.size()).arg(pageCount_);
        drawLine(page.footer, ss::kPrintFooterFontSize, style::kWeightMedium, ss::kPrintFooterColor,
                 QRectF(0, pageHeight_, width(), ss::kPrintFooterHeight), Qt::AlignHCenter);
    }
    // The footer goes on the old page before the device advances, and y restarts at the top.
    void newPage() {
        drawFooter();
        newPage_();
        pages_.emplace_back();
        y_ = 0;
        applyScale();
    }
    void applyScale() {
        // Replaces any transform left from drawing with the plain page scale.
        painter_.resetTransform();
        painter_.scale(scale_, scale_);
    }

    QPainter& painter_;
    std::function<void()> newPage_;
    int pageCount_;
    double scale_ = 1;
    double pageHeight_ = 0;
    double y_ = 0;
    QString section_;  // the heading of the list being written
    std::vector<ReportPage> pages_;
};

std::vector<ReportPage> layOut(QPainter& painter, const QSizeF& pageSize,
                               const std::function<void()>& newPage, const SpendingView& view,
                               int pageCount);

}  // namespace

// Each margin is the larger of the device's own and kPrintMarginMillimetres. Returns false if
// painting cannot begin, otherwise the result of ending the painter.
bool paintSpendingReport(QPagedPaintDevice& device, const SpendingView& view) {
    // The device's own margins where they are wider (a printer's unprintable edge).
    const QMarginsF given = device.pageLayout().margins(QPageLayout::Millimeter);
    const double least = ss::kPrintMarginMillimetres;
    device.setPageMargins(
        QMarginsF(std::max(given.left(), least), std::max(given.top(), least),
                  std::max(given.right(), least), std::max(given.bottom(), least)),
        QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The device's size is its printable area, in its own pixels.
    paintSpendingReport(
        painter, QSizeF(device.width(), device.height()), [&device] { device.newPage(); }, view);
    return painter.end();
}

std::vector<ReportPage> paintSpendingReport(QPainter& painter, const QSizeF& pageSize,
                                            const std::function<void()>& newPage,
                                            const SpendingView& view) {
    // "n / N" needs N: the same layout on scratch paper first.
    QPicture scratch;
    QPainter dry(&scratch);
    const std::function<void()> noPaper = [] {};
    // The counting pass draws into a QPicture with a no-op page break and a count of 0; only its
    // number of pages is kept.
    const int pageCount = int(layOut(dry, pageSize, noPaper, view, 0).size());
    dry.end();
    // pageCount only changes footer text, which sits in its own band, so both passes break at the
    // same places.
    return layOut(painter, pageSize, newPage, view, pageCount);
}

namespace {

std::vector<ReportPage> layOut(QPainter& painter, const QSizeF& pageSize,
                               const std::function<void()>& newPage, const SpendingView& view,
                               int pageCount) {
    ReportWriter out(painter, pageSize, newPage, pageCount);
    out.text(st::kTitle + QStringLiteral(" · ") + view.monthHeading, ss::kPrintTitleFontSize,
             style::kWeightBold, ss::kPrintText, ss::kPrintHeadingHeight + ss::kHeadlineLineGap);
    out.text(st::kTotalLabel + QLatin1Char(' ') + view.totalText, ss::kPrintHeadingFontSize,
             style::kWeightBold, ss::kPrintText, ss::kPrintHeadingHeight);
    out.text(view.changeText, ss::kHeadlineChangeFontSize, style::kWeightMedium,
             ss::kHeadlineChangeColor, ss::kPrintHeadingHeight);
    // Each missing-card line from missingText becomes its own text line; empty parts are skipped.
    for (const QString& line : view.missingText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        out.text(line, ss::kMissingNoteFontSize, style::kWeightMedium, ss::kMissingNoteColor,
                 ss::kPrintHeadingHeight);
    }
    out.gap(ss::kPrintSectionGap);

    StackedBarChart bars;
    bars.setBars(view.bars);
    bars.setChosenIndex(view.chosenBar);
    ChartLegend legend;
    legend.setEntries(view.legend);
    const double legendHeight = chart_geometry::legendHeight(view.legend, out.width());
    // Reserves heading, chart and legend together so the chart section is never split. The
    // heading's own smaller reserve then passes on the same page.
    out.reserve(ss::kPrintHeadingHeight + ss::kPrintChartHeight + legendHeight);
    out.heading(st::kChartTitle);
    bars.render(painter, out.block(ss::kPrintChartHeight));
    legend.render(painter, out.block(legendHeight));
    out.gap(ss::kPrintSectionGap);

    DonutChart donut;
    donut.setSlices(view.slices);
    donut.setChosenIndex(view.chosenSlice);
    donut.setCentreText(st::kDonutTitle, view.donutValue);
    // Keeps the heading with the donut. The category rows below may still continue onto later
    // pages.
    out.reserve(ss::kPrintHeadingHeight + ss::kPrintDonutHeight);
    out.heading(st::kCategoryTitle);
    donut.render(painter, out.block(ss::kPrintDonutHeight));
    out.rows(view.categoryRows, st::kEmptyList);
    out.gap(ss::kPrintSectionGap);

    out.heading(st::kCardTitle);
    out.rows(view.cardRows, st::kEmptyList);
    out.gap(ss::kPrintSectionGap);

    // The uncounted section's heading carries the total uncounted text as its note.
    out.heading(st::kNotCountedTitle, view.notCountedText);
    out.rows(view.notCountedRows, st::kNothingExcluded);
    out.gap(ss::kPrintSectionGap);

    out.heading(st::kMerchantTitle);
    out.rows(view.merchantRows, st::kEmptyList);
    out.gap(ss::kPrintSectionGap);

    out.heading(view.approvalsHeading);
    out.rows(view.approvalRows, st::kEmptyList);
    return out.finish();
}

}  // namespace
}  // namespace quendra
