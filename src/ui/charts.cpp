/*
 * Lays out and paints three chart widgets: stacked bars, a donut and a wrapping legend. The
 * chart_geometry functions turn data plus an area into rectangles, clockwise-from-top angles and
 * paths; the widgets call them again on every paint, hit test and accessibility query instead of
 * caching, so geometry always follows the current size and data. PickableChart owns the chosen,
 * focused and hovered indices and the key, mouse and focus handling, and relies on the subclass's
 * itemCount, itemAt, itemShows, activate and startFocus. A subclass that replaces its data calls
 * itemsChanged. render draws the chart alone into any painter and rectangle, and paintEvent adds
 * the focus ring and hover figures on top.
 */
#include "charts.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart_style.h"
#include "focus_ring.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace cs = chart_style;

namespace {

// Zero and negative values count as nothing, so a negative segment or slice never shrinks a total
// or draws below the baseline.
double positive(qint64 value) {
    return value > 0 ? double(value) : 0.0;
}

// A rectangle whose two top corners are rounded (the top of a bar).
QPainterPath topRoundedRect(const QRectF& rect, double radius) {
    // The radius is capped by the height and half the width so the two corner arcs never overlap
    // or overshoot; a rect 10 wide and 2 high asked for radius 3 gets 2.
    const double r = std::min({radius, rect.height(), rect.width() / 2});
    QPainterPath path;
    // A rect with no height or no width gives r <= 0; a plain rect avoids building degenerate
    // arcs.
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    // The path goes up the left edge, arcs over the top-left corner (180 to 90 degrees), runs
    // along the top, arcs over the top-right corner (90 to 0) and goes down the right edge;
    // closeSubpath draws the square bottom edge.
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

QColor primaryOf(const QWidget& widget) {
    // The application palette's highlight is the theme's primary colour.
    return widget.palette().color(QPalette::Highlight);
}

void drawCentredText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     QRgb colour) {
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(colour));
    // Long text is cut with an ellipsis to the rect's width rather than spilling into neighbouring
    // labels.
    const QString elided = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, elided);
}

// The figures of a hovered or focused element in a box near `anchor` (the
// element's top centre), kept inside `bounds`.
void paintCallout(QPainter& painter, const QString& text, const QPointF& anchor,
                  const QRectF& bounds) {
    // Empty text paints no box at all.
    if (text.isEmpty()) return;
    const QFont font = textFont(cs::kCalloutFontSize, style::kWeightMedium);
    const QFontMetricsF metrics(font);
    // Each newline-separated line is its own row, and the box is as wide as the widest line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    double textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // Lines wider than the bounds allow are elided when drawn below.
    const double maxWidth = std::max(0.0, bounds.width() - 2 * cs::kCalloutPadding);
    textWidth = std::min(textWidth, maxWidth);
    const double lineHeight = metrics.height();
    const QSizeF size(textWidth + 2 * cs::kCalloutPadding,
                      lineHeight * lines.size() + 2 * cs::kCalloutPadding);
    // The box is centred on the anchor, then clamped into the bounds; the std::max keeps the
    // clamp's upper limit at or above its lower one, so a box wider than the bounds starts at
    // bounds.left(). Example: bounds 0..300, a 100-wide box, anchor x 280 gives x 230, clamped to
    // 200.
    double x = anchor.x() - size.width() / 2;
    x = std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() - size.width()));
    // The box sits above the anchor with a gap; if that would pass the top of the bounds it is
    // pushed down to the top and may cover the element.
    double y = anchor.y() - cs::kCalloutGap - size.height();
    y = std::max(y, bounds.top());
    const QRectF box(QPointF(x, y), size);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(cs::kCalloutBorder), style::kHairlineWidth));
    painter.setBrush(QColor::fromRgba(cs::kCalloutBackground));
    // Insetting by half a pixel keeps a stroke centred on the edge inside the box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cs::kCalloutCornerRadius,
                            cs::kCalloutCornerRadius);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(cs::kCalloutText));
    double lineTop = box.top() + cs::kCalloutPadding;
    for (const QString& line : lines) {
        const QRectF lineRect(box.left() + cs::kCalloutPadding, lineTop, textWidth, lineHeight);
        painter.drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(line, Qt::ElideRight, textWidth));
        lineTop += lineHeight;
    }
    painter.restore();
}

}  // namespace

// Negative indices count as 0. index % 8 picks the hue and index / 8 the round; each round moves
// every channel further toward white, capped at 0.85. Example: index 10 is the third hue in round
// 1, so a channel of 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56.
QColor chartSeriesColour(int index) {
    const int count = int(cs::kSeriesColours.size());
    const int i = index < 0 ? 0 : index;
    QColor colour = QColor::fromRgba(cs::kSeriesColours[std::size_t(i % count)]);
    // Later rounds lighten the hues further each time.
    const int round = i / count;
    if (round > 0) {
        const double t = std::min(0.85, cs::kSeriesRepeatLightening * round);
        colour = QColor::fromRgbF(float(colour.redF() + (1 - colour.redF()) * t),
                                  float(colour.greenF() + (1 - colour.greenF()) * t),
                                  float(colour.blueF() + (1 - colour.blueF()) * t));
    }
    return colour;
}

// Only positive segment values are summed, matching the heights layoutBars gives the segments.
double ChartBar::total() const {
    double sum = 0;
    for (const ChartSegment& segment : segments) sum += positive(segment.value);
    return sum;
}

// --- Geometry ----------------------------------------------------------------------

namespace chart_geometry {

// The plot is the area minus the top padding and the label strip. Columns share the width equally,
// and each bar is min(36, 0.56 * column) wide. The highest total fills the plot; if every total is
// 0, scale is 0 and all bars are flat. Example: area 400 x 200 with 4 bars gives plot height 170,
// columns 100, bars 36; with highest total 40 the scale is 4.25, so a total of 20 is 85 high.
BarsGeometry layoutBars(const QList<ChartBar>& bars, const QRectF& area) {
    BarsGeometry geometry;
    const double plotHeight =
        std::max(0.0, area.height() - cs::kBarPlotTopPadding - cs::kBarAxisLabelHeight);
    geometry.plot =
        QRectF(area.left(), area.top() + cs::kBarPlotTopPadding, area.width(), plotHeight);
    // No bars: only the plot rectangle is set.
    if (bars.isEmpty()) return geometry;

    const double columnWidth = area.width() / double(bars.size());
    const double barWidth = std::min(cs::kBarMaxWidth, columnWidth * cs::kBarWidthShare);
    double highest = 0;
    for (const ChartBar& bar : bars) highest = std::max(highest, bar.total());
    const double scale = highest > 0 ? plotHeight / highest : 0;
    const double baseline = geometry.plot.bottom();

    for (int i = 0; i < bars.size(); ++i) {
        BarGeometry out;
        out.column = QRectF(area.left() + i * columnWidth, area.top(), columnWidth, area.height());
        const double left = out.column.center().x() - barWidth / 2;
        const double height = bars[i].total() * scale;
        out.bar = QRectF(left, baseline - height, barWidth, height);
        double top = baseline;
        // Segments stack upward from the baseline in list order. Non-positive values still get a
        // zero-height rect, so segment index s lines up with bars[i].segments[s] when rendering.
        for (const ChartSegment& segment : bars[i].segments) {
            const double h = positive(segment.value) * scale;
            out.segments.append(QRectF(left, top - h, barWidth, h));
            top -= h;
        }
        // The label strip spans the whole column below the baseline.
        out.label = QRectF(out.column.left(), baseline, columnWidth, cs::kBarAxisLabelHeight);
        geometry.bars.append(out);
    }
    return geometry;
}

// Returns one entry per slice, so indices match the slice list. Angles are degrees clockwise from
// twelve o'clock. Example: values 1 and 3 give starts 0 and 90 with spans 90 and 270. When the
// total is 0, every entry stays default-constructed.
QList<SliceGeometry> layoutSlices(const QList<ChartSlice>& slices) {
    QList<SliceGeometry> out;
    double total = 0;
    for (const ChartSlice& slice : slices) total += positive(slice.value);
    double sum = 0;
    for (const ChartSlice& slice : slices) {
        SliceGeometry geometry;
        if (total > 0) {
            geometry.startDegrees = 360.0 * sum / total;
            sum += positive(slice.value);
            // The same sums as the total, so the last slice ends on 360 exactly.
            geometry.spanDegrees = 360.0 * sum / total - geometry.startDegrees;
        }
        out.append(geometry);
    }
    return out;
}

// The ring is the largest circle that fits the area less the margin, and the hole is 0.62 of its
// radius. Example: 220 x 220 gives outer radius 102 and inner radius about 63.2.
DonutGeometry layoutDonut(const QRectF& area) {
    DonutGeometry donut;
    donut.centre = area.center();
    donut.outerRadius = std::max(0.0, std::min(area.width(), area.height()) / 2 - cs::kDonutMargin);
    donut.innerRadius = donut.outerRadius * cs::kDonutHoleShare;
    return donut;
}

// Zero span or radius gives an empty path. A non-zero offset shifts the whole slice outward along
// its middle angle; sin and -cos turn a clockwise-from-top angle into screen x and y, with y
// pointing down. Example: middle angle 90 (three o'clock) with offset 6 moves the centre 6 to the
// right.
QPainterPath slicePath(const DonutGeometry& donut, const SliceGeometry& slice, double offset) {
    QPainterPath path;
    if (slice.spanDegrees <= 0 || donut.outerRadius <= 0) return path;
    const double middle = qDegreesToRadians(slice.startDegrees + slice.spanDegrees / 2);
    const QPointF centre =
        donut.centre + QPointF(std::sin(middle) * offset, -std::cos(middle) * offset);
    const QRectF outer(centre.x() - donut.outerRadius, centre.y() - donut.outerRadius,
                       2 * donut.outerRadius, 2 * donut.outerRadius);
    const QRectF inner(centre.x() - donut.innerRadius, centre.y() - donut.innerRadius,
                       2 * donut.innerRadius, 2 * donut.innerRadius);
    // Qt's angles run counter-clockwise from three o'clock.
    const double start = 90 - slice.startDegrees;
    // The path starts on the outer circle. A negative span runs clockwise along the outer arc; the
    // inner arc then runs back counter-clockwise, and arcTo draws the straight side joining the
    // two arcs.
    path.arcMoveTo(outer, start);
    path.arcTo(outer, start, -slice.spanDegrees);
    path.arcTo(inner, start - slice.spanDegrees, slice.spanDegrees);
    path.closeSubpath();
    return path;
}

// The radius test accepts points up to extraOuter beyond the ring so a pushed-out chosen slice can
// still be hit, though the test uses the unshifted centre.
int sliceAt(const DonutGeometry& donut, const QList<SliceGeometry>& slices, const QPointF& point,
            double extraOuter) {
    const QPointF d = point - donut.centre;
    const double radius = std::hypot(d.x(), d.y());
    if (radius < donut.innerRadius || radius > donut.outerRadius + extraOuter) return -1;
    // atan2(dx, -dy) measures clockwise from twelve o'clock, as layoutSlices does; a point
    // straight left of the centre gives -90, which becomes 270.
    double angle = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
    if (angle < 0) angle += 360;
    for (int i = 0; i < slices.size(); ++i) {
        const SliceGeometry& s = slices[i];
        // Intervals are half-open, so a point on a boundary belongs to the later slice; zero-span
        // slices never match.
        if (s.spanDegrees > 0 && angle >= s.startDegrees &&
            angle < s.startDegrees + s.spanDegrees) {
            return i;
        }
    }
    return -1;
}

// Entries flow left to right and wrap when the next entry would cross the right edge. The first
// entry on a line never wraps, so its text is capped at the area width minus the swatch lead.
// Example: width 200 with entries 90 wide including the lead: the second starts at 104 and ends at
// 194, so it fits; the third would start at 208 and wraps. Area height is ignored.
QList<LegendItemGeometry> layoutLegend(const QList<LegendEntry>& entries, const QRectF& area) {
    QList<LegendItemGeometry> out;
    const QFontMetricsF metrics(textFont(cs::kLegendFontSize, style::kWeightRegular));
    const double lead = cs::kLegendSwatchSize + cs::kLegendSwatchGap;
    double x = area.left();
    double y = area.top();
    for (const LegendEntry& entry : entries) {
        const double textWidth =
            std::min(metrics.horizontalAdvance(entry.text), std::max(0.0, area.width() - lead));
        const double width = lead + textWidth;
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            y += cs::kLegendLineHeight;
        }
        LegendItemGeometry item;
        item.swatch = QRectF(x, y + (cs::kLegendLineHeight - cs::kLegendSwatchSize) / 2,
                             cs::kLegendSwatchSize, cs::kLegendSwatchSize);
        item.text = QRectF(x + lead, y, textWidth, cs::kLegendLineHeight);
        out.append(item);
        x += width + cs::kLegendEntryGap;
    }
    return out;
}

// The last item lies on the last line, so its bottom is the line count times the line height; no
// entries gives 0.
double legendHeight(const QList<LegendEntry>& entries, double width) {
    if (entries.isEmpty()) return 0;
    const QList<LegendItemGeometry> items = layoutLegend(entries, QRectF(0, 0, width, 0));
    return items.last().text.bottom();
}

}  // namespace chart_geometry

namespace cg = chart_geometry;

// --- PickableChart --------------------------------------------------------------

PickableChart::PickableChart(QWidget* parent) : QWidget(parent) {
    // Strong focus lets tab and click reach the chart for keyboard picking, and mouse tracking
    // delivers moves without a button so hover follows the pointer.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// By default every item can take focus; DonutChart overrides this to skip slices with no span.
bool PickableChart::itemShows(int) const {
    return true;
}

// Call after replacing the data. A chosen index still in range is kept, and now refers to the new
// item at that index; the caller's focus index (possibly -1) is taken as given; hover is cleared
// because item positions have moved.
void PickableChart::itemsChanged(int focus) {
    if (chosen_ >= itemCount()) chosen_ = -1;
    focused_ = focus;
    hovered_ = -1;
    update();
}

// Anything out of range means nothing is chosen (-1).
void PickableChart::setChosenIndex(int index) {
    chosen_ = index >= 0 && index < itemCount() ? index : -1;
    update();
}

void PickableChart::setEmptyText(const QString& text) {
    emptyText_ = text;
    update();
}

void PickableChart::setFocusedIndex(int index) {
    const int n = itemCount();
    // With no items the focus index is left untouched.
    if (n == 0) return;
    focused_ = std::clamp(index, 0, n - 1);
    update();
    // Accessibility tools hear of the move only while the widget really has focus.
    if (hasFocus()) notifyAccessibleItemFocus(this, focused_);
}

// Hover wins over keyboard focus, and focus shows its figures only while the widget has focus.
int PickableChart::shownIndex() const {
    if (hovered_ >= 0) return hovered_;
    return hasFocus() ? focused_ : -1;
}

// Steps from `from` by `step`, skipping items that do not show, and returns `from` itself when
// none is found, so arrow keys at either end stay put. nextShowing(-1, 1) gives the first showing
// item, or -1 when there is none.
int PickableChart::nextShowing(int from, int step) const {
    const int n = itemCount();
    for (int i = from + step; i >= 0 && i < n; i += step) {
        if (itemShows(i)) return i;
    }
    return from;
}

void PickableChart::keyPressEvent(QKeyEvent* event) {
    const int first = nextShowing(-1, 1);
    // With no showing items every key falls through to QWidget.
    if (first >= 0) {
        // Before anything is focused, the first Left or Right press lands on the chosen item (or
        // startFocus()) without moving past it.
        const int current = focused_ < 0 ? (chosen_ >= 0 ? chosen_ : startFocus()) : focused_;
        switch (event->key()) {
            case Qt::Key_Left:
                setFocusedIndex(focused_ < 0 ? current : nextShowing(current, -1));
                return;
            case Qt::Key_Right:
                setFocusedIndex(focused_ < 0 ? current : nextShowing(current, 1));
                return;
            case Qt::Key_Home:
                setFocusedIndex(first);
                return;
            case Qt::Key_End:
                // Starting past the end walks back to the last showing item, which exists because
                // first >= 0.
                setFocusedIndex(nextShowing(itemCount(), -1));
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                // Activation needs a focused item, but these keys are consumed either way.
                if (focused_ >= 0) activate(focused_);
                return;
            default:
                break;
        }
    }
    // Unhandled keys such as Tab go to QWidget so the focus chain keeps working.
    QWidget::keyPressEvent(event);
}

void PickableChart::setHovered(int index) {
    // Mouse moves arrive often; repaint only when the hovered item changes.
    if (index == hovered_) return;
    hovered_ = index;
    update();
}

void PickableChart::mouseMoveEvent(QMouseEvent* event) {
    setHovered(itemAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void PickableChart::mousePressEvent(QMouseEvent* event) {
    // Only a left press on an item is handled; it moves focus there without an accessibility
    // notice and activates it. Other presses propagate.
    const int index = event->button() == Qt::LeftButton ? itemAt(event->position()) : -1;
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    focused_ = index;
    update();
    activate(index);
}

void PickableChart::leaveEvent(QEvent* event) {
    // Leaving the widget removes the hover figures.
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void PickableChart::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The ring starts on the chosen item where it shows.
    if (focused_ < 0) focused_ = chosen_ >= 0 && itemShows(chosen_) ? chosen_ : startFocus();
    if (focused_ >= 0) notifyAccessibleItemFocus(this, focused_);
    update();
}

void PickableChart::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Repaint so the focus ring and the focus-driven figures disappear.
    update();
}

void PickableChart::accessiblePress(int item) {
    // Out-of-range requests from accessibility clients are ignored.
    if (item >= 0 && item < itemCount()) activate(item);
}

// --- StackedBarChart ------------------------------------------------------------

StackedBarChart::StackedBarChart(QWidget* parent) : PickableChart(parent) {
    setObjectName(QStringLiteral("StackedBarChart"));
}

void StackedBarChart::setBars(QList<ChartBar> bars) {
    bars_ = std::move(bars);
    // The focus index is kept but clamped to the new last bar; an empty list gives -1.
    itemsChanged(std::min(focusedIndex(), int(bars_.size()) - 1));
}

QString StackedBarChart::shownFigures() const {
    const int shown = shownIndex();
    return shown >= 0 && shown < bars_.size() ? bars_[shown].toolTip : QString();
}

cg::BarsGeometry StackedBarChart::barsGeometry() const {
    // Geometry is recomputed from the current widget rect on each call, so a resize needs no
    // bookkeeping.
    return cg::layoutBars(bars_, QRectF(rect()));
}

QRectF StackedBarChart::barColumn(int index) const {
    const cg::BarsGeometry g = barsGeometry();
    return index >= 0 && index < g.bars.size() ? g.bars[index].column : QRectF();
}

int StackedBarChart::itemAt(const QPointF& point) const {
    const cg::BarsGeometry g = barsGeometry();
    // Hits test the whole column, label strip and space above the bar included, so short bars are
    // easy to point at.
    for (int i = 0; i < g.bars.size(); ++i) {
        if (g.bars[i].column.contains(point)) return i;
    }
    return -1;
}

// Painting order is the chosen band, then the segments, the baseline and the labels, so the band
// sits behind the bars and the baseline crosses their feet.
void StackedBarChart::render(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With no bars, only the empty text is drawn, centred.
    if (bars_.isEmpty()) {
        drawCentredText(painter, rect, emptyText(),
                        textFont(cs::kEmptyFontSize, style::kWeightRegular), cs::kEmptyColor);
        painter.restore();
        return;
    }
    const cg::BarsGeometry g = cg::layoutBars(bars_, rect);
    const QColor primary = primaryOf(*this);
    const int chosen = chosenIndex();

    if (chosen >= 0) {
        QColor band = primary;
        band.setAlphaF(float(cs::kChosenBandOpacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(band);
        // The band covers the whole column, label strip included.
        painter.drawRoundedRect(g.bars[chosen].column, cs::kChosenBandCornerRadius,
                                cs::kChosenBandCornerRadius);
    }

    painter.setPen(Qt::NoPen);
    for (int i = 0; i < g.bars.size(); ++i) {
        const cg::BarGeometry& bar = g.bars[i];
        int top = -1;  // the highest segment with height gets the rounded corners
        for (int s = 0; s < bar.segments.size(); ++s) {
            if (bar.segments[s].height() > 0) top = s;
        }
        for (int s = 0; s < bar.segments.size(); ++s) {
            const QRectF& segment = bar.segments[s];
            if (segment.height() <= 0) continue;
            // The segment rects line up with bars_[i].segments because layoutBars appends one rect
            // per segment.
            painter.setBrush(bars_[i].segments[s].colour);
            // Example: segment heights 30 then 0 give top = 0, so the lower segment gets the
            // rounded corners.
            if (s == top) {
                painter.drawPath(topRoundedRect(segment, cs::kBarCornerRadius));
            } else {
                painter.drawRect(segment);
            }
        }
    }

    painter.setPen(QPen(QColor::fromRgba(cs::kBarBaselineColor), cs::kBarBaselineWidth));
    painter.drawLine(QPointF(g.plot.left(), g.plot.bottom()),
                     QPointF(g.plot.right(), g.plot.bottom()));

    for (int i = 0; i < g.bars.size(); ++i) {
        const bool isChosen = i == chosen;
        // The chosen bar's label is bold and in the primary colour.
        const QFont font =
            textFont(cs::kAxisLabelFontSize, isChosen ? style::kWeightBold : style::kWeightRegular);
        painter.setFont(font);
        painter.setPen(isChosen ? primary : QColor::fromRgba(cs::kAxisLabelColor));
        const QRectF label = g.bars[i].label;
        painter.drawText(
            label, Qt::AlignCenter | Qt::TextSingleLine,
            QFontMetricsF(font).elidedText(bars_[i].label, Qt::ElideRight, label.width()));
    }
    painter.restore();
}

void StackedBarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The focus ring and callout are drawn over the rendered chart, and only when the widget is
    // painting itself.
    render(painter, QRectF(rect()));
    if (bars_.isEmpty()) return;
    const cg::BarsGeometry g = barsGeometry();
    if (hasFocus() && focusedIndex() >= 0) {
        paintFocusRing(painter, *this, g.bars[focusedIndex()].column, cs::kChosenBandCornerRadius);
    }
    const int shown = shownIndex();
    if (shown >= 0) {
        const cg::BarGeometry& bar = g.bars[shown];
        // The callout is anchored at the top centre of the bar and kept within the widget.
        paintCallout(painter, bars_[shown].toolTip, QPointF(bar.column.center().x(), bar.bar.top()),
                     QRectF(rect()));
    }
}

QSize StackedBarChart::sizeHint() const {
    return {cs::kBarChartMinimumWidth, cs::kBarChartHeight};
}

QSize StackedBarChart::minimumSizeHint() const {
    // The width may shrink to zero; the height stays at the chart height.
    return {0, cs::kBarChartHeight};
}

AccessibleItem StackedBarChart::accessibleItem(int index) const {
    AccessibleItem item;
    // Out-of-range indices give a default item.
    if (index < 0 || index >= bars_.size()) return item;
    const ChartBar& bar = bars_[index];
    item.role = QAccessible::ListItem;
    // accessibleName falls back to the visible label.
    item.name = bar.accessibleName.isEmpty() ? bar.label : bar.accessibleName;
    item.description = bar.toolTip;
    item.state.focusable = true;
    item.state.selectable = true;
    item.state.selected = index == chosenIndex();
    item.rect = barColumn(index).toAlignedRect();
    return item;
}

// --- DonutChart -----------------------------------------------------------------

DonutChart::DonutChart(QWidget* parent) : PickableChart(parent) {
    setObjectName(QStringLiteral("DonutChart"));
}

void DonutChart::setSlices(QList<ChartSlice> slices) {
    slices_ = std::move(slices);
    const int focused = focusedIndex();
    // Focus survives only if it is still in range and its slice still has a span under the new
    // values; otherwise it is cleared.
    itemsChanged(focused >= 0 && focused < slices_.size() && itemShows(focused) ? focused : -1);
}

void DonutChart::setCentreText(const QString& title, const QString& value) {
    title_ = title;
    value_ = value;
    update();
}

bool DonutChart::itemShows(int index) const {
    // All slice angles are recomputed for each call; index must be a valid slice index.
    return sliceGeometry()[index].spanDegrees > 0;
}

int DonutChart::itemAt(const QPointF& point) const {
    // The extra outer reach lets the chosen slice, which is drawn pushed out, still be hit.
    return cg::sliceAt(donutGeometry(), sliceGeometry(), point, cs::kDonutChosenOffset);
}

QList<cg::SliceGeometry> DonutChart::sliceGeometry() const {
    return cg::layoutSlices(slices_);
}

cg::DonutGeometry DonutChart::donutGeometry() const {
    return cg::layoutDonut(QRectF(rect()));
}

QPair<QString, QString> DonutChart::shownCentreText() const {
    const int shown = shownIndex();
    // The hovered or focused slice's label and figures replace the centre title and value.
    if (shown >= 0 && shown < slices_.size()) return {slices_[shown].label, slices_[shown].toolTip};
    return {title_, value_};
}

void DonutChart::render(QPainter& painter, const QRectF& rect) const {
    // Plain rendering emphasises no slice; paintEvent passes the shown one.
    paintDonut(painter, rect, -1);
}

void DonutChart::paintDonut(QPainter& painter, const QRectF& rect, int emphasised) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const cg::DonutGeometry donut = cg::layoutDonut(rect);
    const QList<cg::SliceGeometry> spans = cg::layoutSlices(slices_);
    int visible = 0;
    // Counts the slices with a span; the empty ring and the gap strokes depend on it.
    for (const cg::SliceGeometry& span : spans) visible += span.spanDegrees > 0 ? 1 : 0;

    if (visible == 0) {
        // Nothing to share out: the bare ring.
        QPainterPath ring = cg::slicePath(donut, {0, 360});
        painter.fillPath(ring, QColor::fromRgba(cs::kDonutEmptyColor));
    }
    for (int i = 0; i < spans.size(); ++i) {
        if (spans[i].spanDegrees <= 0) continue;
        const QPainterPath path =
            cg::slicePath(donut, spans[i], i == chosenIndex() ? cs::kDonutChosenOffset : 0);
        painter.fillPath(path, slices_[i].colour);
        // The white gap stroke is drawn only between two or more slices, so a single full-circle
        // slice shows no seam.
        if (visible > 1) {
            painter.strokePath(path,
                               QPen(QColor::fromRgba(cs::kDonutSliceGapColor), cs::kDonutSliceGap));
        }
    }

    QString title = title_;
    QString value = value_;
    // Centre text comes from the emphasised slice, else the empty text when there are no slices at
    // all; slices that are all zero keep the title and value.
    if (emphasised >= 0 && emphasised < slices_.size()) {
        title = slices_[emphasised].label;
        value = slices_[emphasised].toolTip;
    } else if (slices_.isEmpty() && !emptyText().isEmpty()) {
        title = emptyText();
        value.clear();
    }
    const QFont titleFont = textFont(cs::kDonutTitleFontSize, style::kWeightMedium);
    const QFont valueFont = textFont(cs::kDonutValueFontSize, style::kWeightBold);
    const QStringList valueLines = value.isEmpty() ? QStringList() : value.split(QLatin1Char('\n'));
    const double titleHeight = title.isEmpty() ? 0 : QFontMetricsF(titleFont).height();
    const double valueLineHeight = QFontMetricsF(valueFont).height();
    const double gap = title.isEmpty() || valueLines.isEmpty() ? 0 : cs::kDonutCentreLineGap;
    // The block is the title line, the gap and each value line, centred vertically on the donut's
    // centre.
    const double block = titleHeight + gap + valueLineHeight * valueLines.size();
    // The hole's chord at the block's top and bottom bounds the lines' width.
    const double half = std::min(block / 2, donut.innerRadius);
    // Example: inner radius 63 with a 40-high block gives half 20 and width 2 * sqrt(3969 - 400),
    // about 119.5. A block taller than the hole drives the width to 0.
    const double width =
        2 * std::sqrt(std::max(0.0, donut.innerRadius * donut.innerRadius - half * half));
    double y = donut.centre.y() - block / 2;
    const double left = donut.centre.x() - width / 2;
    if (titleHeight > 0) {
        drawCentredText(painter, QRectF(left, y, width, titleHeight), title, titleFont,
                        cs::kDonutTitleColor);
        y += titleHeight + gap;
    }
    for (const QString& line : valueLines) {
        drawCentredText(painter, QRectF(left, y, width, valueLineHeight), line, valueFont,
                        cs::kDonutValueColor);
        y += valueLineHeight;
    }
    painter.restore();
}

void DonutChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int shown = shownIndex();
    // The shown slice's text goes in the centre; the focus ring follows the focused slice, pushed
    // out if it is also chosen.
    paintDonut(painter, QRectF(rect()), shown);
    if (hasFocus() && focusedIndex() >= 0) {
        const QList<cg::SliceGeometry> spans = sliceGeometry();
        const QPainterPath path =
            cg::slicePath(donutGeometry(), spans[focusedIndex()],
                          focusedIndex() == chosenIndex() ? cs::kDonutChosenOffset : 0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(path, QPen(primaryOf(*this), style::kFocusRingWidth));
    }
}

QSize DonutChart::sizeHint() const {
    return {cs::kDonutPreferredSize, cs::kDonutPreferredSize};
}

QSize DonutChart::minimumSizeHint() const {
    // The width can drop to the minimum, but the preferred height is kept.
    return {cs::kDonutMinimumSize, cs::kDonutPreferredSize};
}

AccessibleItem DonutChart::accessibleItem(int index) const {
    AccessibleItem item;
    if (index < 0 || index >= slices_.size()) return item;
    const ChartSlice& slice = slices_[index];
    item.role = QAccessible::ListItem;
    item.name = slice.accessibleName.isEmpty() ? slice.label : slice.accessibleName;
    item.description = slice.toolTip;
    item.state.selectable = true;
    item.state.selected = index == chosenIndex();
    const QList<cg::SliceGeometry> spans = sliceGeometry();
    // Only slices with a span can take focus, matching itemShows.
    item.state.focusable = spans[index].spanDegrees > 0;
    // The rect bounds the unshifted slice; a zero-span slice gives an empty path and so an empty
    // rect.
    item.rect = cg::slicePath(donutGeometry(), spans[index]).boundingRect().toAlignedRect();
    return item;
}

// --- ChartLegend ----------------------------------------------------------------

ChartLegend::ChartLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChartLegend"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets layouts give the legend the extra lines it needs when entries wrap.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChartLegend::setEntries(QList<LegendEntry> entries) {
    entries_ = std::move(entries);
    // The preferred size depends on the entries, so the layout is told to ask again.
    updateGeometry();
    update();
}

void ChartLegend::render(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = textFont(cs::kLegendFontSize, style::kWeightRegular);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const QList<cg::LegendItemGeometry> items = cg::layoutLegend(entries_, rect);
    for (int i = 0; i < items.size(); ++i) {
        painter.setPen(Qt::NoPen);
        // entries_[i] matches items[i] because layoutLegend yields one item per entry.
        painter.setBrush(entries_[i].colour);
        painter.drawRoundedRect(items[i].swatch, cs::kLegendSwatchRadius, cs::kLegendSwatchRadius);
        painter.setPen(QColor::fromRgba(cs::kLegendTextColor));
        painter.drawText(
            items[i].text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(entries_[i].text, Qt::ElideRight, items[i].text.width() + 0.5));
    }
    painter.restore();
}

void ChartLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    render(painter, QRectF(rect()));
}

int ChartLegend::heightForWidth(int width) const {
    // Rounded up so a fractional height never clips the last line.
    return int(std::ceil(cg::legendHeight(entries_, width)));
}

QSize ChartLegend::sizeHint() const {
    // One line when there is room for it.
    const QList<cg::LegendItemGeometry> items =
        cg::layoutLegend(entries_, QRectF(0, 0, std::numeric_limits<int>::max() / 2, 0));
    const double width = items.isEmpty() ? 0 : items.last().text.right();
    return {int(std::ceil(width)), heightForWidth(int(std::ceil(width)))};
}

QSize ChartLegend::minimumSizeHint() const {
    // The minimum is one line whenever there are entries.
    return {0, entries_.isEmpty() ? 0 : int(cs::kLegendLineHeight)};
}

AccessibleItem ChartLegend::accessibleItem(int index) const {
    AccessibleItem item;
    if (index < 0 || index >= entries_.size()) return item;
    item.role = QAccessible::ListItem;
    item.name = entries_[index].text;
    const QList<cg::LegendItemGeometry> items = cg::layoutLegend(entries_, QRectF(rect()));
    // The item's rect covers the swatch and the text together.
    item.rect = items[index].swatch.united(items[index].text).toAlignedRect();
    return item;
}

}  // namespace quendra
