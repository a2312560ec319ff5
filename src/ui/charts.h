// The charts of the application, painted with QPainter: stacked bars, a donut
// and a legend. Callers give plain data with texts they formatted themselves
// (labels, accessible names, the figures shown on hover). Each chart draws
// through render(), which its paintEvent uses too, so printing and PDF show the
// same drawing. Geometry is in double, so huge amounts neither overflow nor
// divide by zero; negative values count as zero.
#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "accessibility.h"

class QPainter;

namespace quendra {

// The colour of series `index` (0-based), from the chart palette.
QColor chartSeriesColour(int index);

struct ChartSegment {
    qint64 value = 0;
    QColor colour;
};

// One bar of a stacked bar chart; its segments stack from the baseline up.
struct ChartBar {
    QString label;  // under the bar
    QList<ChartSegment> segments;
    QString accessibleName;
    QString toolTip;  // the figures shown while hovered or focused; '\n' breaks lines
    // The bar's height in value units: its positive segments, in double.
    double total() const;
};

struct ChartSlice {
    QString label;
    qint64 value = 0;
    QColor colour;
    QString accessibleName;
    QString toolTip;
};

struct LegendEntry {
    QColor colour;
    QString text;
};

// Pure geometry of the charts, for drawing, hit tests and tests.
namespace chart_geometry {

struct BarGeometry {
    QRectF column;           // the bar's share of the width, plot and label
    QRectF bar;              // from the baseline up to the bar's top
    QList<QRectF> segments;  // bottom to top, stacking to `bar`
    QRectF label;
};

struct BarsGeometry {
    QRectF plot;  // where bars grow; its bottom is the baseline
    QList<BarGeometry> bars;
};

BarsGeometry layoutBars(const QList<ChartBar>& bars, const QRectF& area);

struct SliceGeometry {
    double startDegrees = 0;  // clockwise from twelve o'clock
    double spanDegrees = 0;
};

// Spans proportional to the values; they fill 360 degrees unless every value is zero.
QList<SliceGeometry> layoutSlices(const QList<ChartSlice>& slices);

struct DonutGeometry {
    QPointF centre;
    double outerRadius = 0;
    double innerRadius = 0;
};

DonutGeometry layoutDonut(const QRectF& area);

// The ring piece between the radii; `offset` moves it out along its middle.
QPainterPath slicePath(const DonutGeometry& donut, const SliceGeometry& slice, double offset = 0);

// The slice under a point, or -1.
int sliceAt(const DonutGeometry& donut, const QList<SliceGeometry>& slices, const QPointF& point,
            double extraOuter = 0);

struct LegendItemGeometry {
    QRectF swatch;
    QRectF text;
};

// Entries flow left to right and wrap at the area's width.
QList<LegendItemGeometry> layoutLegend(const QList<LegendEntry>& entries, const QRectF& area);
double legendHeight(const QList<LegendEntry>& entries, double width);

}  // namespace chart_geometry

// A chart of items (bars, slices) that the user points at, focuses and
// activates. The hovered item, else the focused one while the chart has the
// focus, shows its figures. Keyboard: Left/Right move the focus over the items
// that show, Home/End jump, Enter or Space activates the focused item; a click
// activates the item under it. The chosen item is drawn as the caller says.
class PickableChart : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // The item drawn as chosen, or -1.
    void setChosenIndex(int index);
    int chosenIndex() const { return chosen_; }
    void setEmptyText(const QString& text);

    int focusedIndex() const { return focused_; }
    // Moves the focus to the item, kept in range; nothing without items.
    void setFocusedIndex(int index);
    int hoveredIndex() const { return hovered_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    int accessibleItemCount() const override { return itemCount(); }
    int accessibleFocusItem() const override { return focused_; }
    void accessiblePress(int item) override;

protected:
    explicit PickableChart(QWidget* parent);

    virtual int itemCount() const = 0;
    // The item under a point, or -1.
    virtual int itemAt(const QPointF& point) const = 0;
    // Whether an item has room to show, and so can take the focus.
    virtual bool itemShows(int index) const;
    // Where the focus starts when no chosen item shows; -1 without items.
    virtual int startFocus() const = 0;
    // Tells the chart's own listeners.
    virtual void activate(int index) = 0;

    // After new items: a chosen item out of range is dropped, the hover is
    // cleared and the focus moves to `focus`.
    void itemsChanged(int focus);
    // The hovered item, else the focused one while the chart has the focus, or -1.
    int shownIndex() const;
    // The next item that shows from `from` in `step`, or `from` when none does.
    int nextShowing(int from, int step) const;
    const QString& emptyText() const { return emptyText_; }

    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setHovered(int index);

    QString emptyText_;
    int chosen_ = -1;
    int focused_ = -1;
    int hovered_ = -1;
};

// Bars (one per period) stacked by series; the focus starts on the latest.
class StackedBarChart : public PickableChart {
    Q_OBJECT
public:
    explicit StackedBarChart(QWidget* parent = nullptr);

    void setBars(QList<ChartBar> bars);
    const QList<ChartBar>& bars() const { return bars_; }
    // The figures shown now (hovered bar first, else the focused one), or empty.
    QString shownFigures() const;
    // A bar's column in widget coordinates.
    QRectF barColumn(int index) const;
    chart_geometry::BarsGeometry barsGeometry() const;

    void render(QPainter& painter, const QRectF& rect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    AccessibleItem accessibleItem(int index) const override;

signals:
    void barActivated(int index);

protected:
    int itemCount() const override { return int(bars_.size()); }
    int itemAt(const QPointF& point) const override;
    int startFocus() const override { return int(bars_.size()) - 1; }
    void activate(int index) override { emit barActivated(index); }
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ChartBar> bars_;
};

// Slices round a hole that holds a title and a value; while a slice is hovered
// or focused the hole shows its label and figures. The focus skips slices too
// thin to show and starts on the first.
class DonutChart : public PickableChart {
    Q_OBJECT
public:
    explicit DonutChart(QWidget* parent = nullptr);

    void setSlices(QList<ChartSlice> slices);
    const QList<ChartSlice>& slices() const { return slices_; }
    void setCentreText(const QString& title, const QString& value);
    QString centreTitle() const { return title_; }
    QString centreValue() const { return value_; }

    // The texts the hole shows now.
    QPair<QString, QString> shownCentreText() const;
    QList<chart_geometry::SliceGeometry> sliceGeometry() const;
    chart_geometry::DonutGeometry donutGeometry() const;

    void render(QPainter& painter, const QRectF& rect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    AccessibleItem accessibleItem(int index) const override;

signals:
    void sliceActivated(int index);

protected:
    int itemCount() const override { return int(slices_.size()); }
    int itemAt(const QPointF& point) const override;
    bool itemShows(int index) const override;
    int startFocus() const override { return nextShowing(-1, 1); }
    void activate(int index) override { emit sliceActivated(index); }
    void paintEvent(QPaintEvent* event) override;

private:
    void paintDonut(QPainter& painter, const QRectF& rect, int emphasised) const;

    QList<ChartSlice> slices_;
    QString title_;
    QString value_;
};

// Colour swatches with their texts, wrapping to the width.
class ChartLegend : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget* parent = nullptr);

    void setEntries(QList<LegendEntry> entries);
    const QList<LegendEntry>& entries() const { return entries_; }

    void render(QPainter& painter, const QRectF& rect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleItemCount() const override { return int(entries_.size()); }
    AccessibleItem accessibleItem(int index) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<LegendEntry> entries_;
};

}  // namespace quendra
