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

// Bars (one per period) stacked by series. Keyboard: Left/Right/Home/End move
// the focused bar, Enter or Space activates it; a click activates the bar
// under it. The hovered or focused bar shows its figures over the chart.
class StackedBarChart : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit StackedBarChart(QWidget* parent = nullptr);

    void setBars(QList<ChartBar> bars);
    const QList<ChartBar>& bars() const { return bars_; }
    // The bar drawn as chosen, or -1.
    void setChosenIndex(int index);
    int chosenIndex() const { return chosen_; }
    void setEmptyText(const QString& text);

    int focusedIndex() const { return focused_; }
    void setFocusedIndex(int index);
    int hoveredIndex() const { return hovered_; }
    // The figures shown now (hovered bar first, else the focused one), or empty.
    QString shownFigures() const;
    // A bar's column in widget coordinates.
    QRectF barColumn(int index) const;
    chart_geometry::BarsGeometry barsGeometry() const;

    void render(QPainter& painter, const QRectF& rect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    int accessibleItemCount() const override { return int(bars_.size()); }
    AccessibleItem accessibleItem(int index) const override;
    int accessibleFocusItem() const override { return focused_; }
    void accessiblePress(int item) override;

signals:
    void barActivated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int indexAt(const QPointF& point) const;
    void setHovered(int index);

    QList<ChartBar> bars_;
    QString emptyText_;
    int chosen_ = -1;
    int focused_ = -1;
    int hovered_ = -1;
};

// Slices round a hole that holds a title and a value. Keyboard: Left/Right
// (and Up/Down) move the focused slice, Home/End jump, Enter or Space
// activates it; a click activates the slice under it. While a slice is hovered
// or focused the hole shows its label and figures.
class DonutChart : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit DonutChart(QWidget* parent = nullptr);

    void setSlices(QList<ChartSlice> slices);
    const QList<ChartSlice>& slices() const { return slices_; }
    void setCentreText(const QString& title, const QString& value);
    QString centreTitle() const { return title_; }
    QString centreValue() const { return value_; }
    // The slice drawn as chosen (standing out of the ring), or -1.
    void setChosenIndex(int index);
    int chosenIndex() const { return chosen_; }
    void setEmptyText(const QString& text);

    int focusedIndex() const { return focused_; }
    void setFocusedIndex(int index);
    int hoveredIndex() const { return hovered_; }
    // The texts the hole shows now.
    QPair<QString, QString> shownCentreText() const;
    QList<chart_geometry::SliceGeometry> sliceGeometry() const;
    chart_geometry::DonutGeometry donutGeometry() const;

    void render(QPainter& painter, const QRectF& rect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    int accessibleItemCount() const override { return int(slices_.size()); }
    AccessibleItem accessibleItem(int index) const override;
    int accessibleFocusItem() const override { return focused_; }
    void accessiblePress(int item) override;

signals:
    void sliceActivated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintDonut(QPainter& painter, const QRectF& rect, int emphasised) const;
    // The next slice with room on the ring from `from` in `step`, or `from`.
    int nextVisibleSlice(int from, int step) const;
    int firstVisibleSlice() const;
    int lastVisibleSlice() const;
    void setHovered(int index);

    QList<ChartSlice> slices_;
    QString title_;
    QString value_;
    QString emptyText_;
    int chosen_ = -1;
    int focused_ = -1;
    int hovered_ = -1;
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
