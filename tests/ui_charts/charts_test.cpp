/*
 * Tests the chart code: the chart_geometry functions that place stacked bars, donut slices and
 * legend items, the series palette, and the StackedBarChart, DonutChart and ChartLegend widgets.
 * The geometry tests work out expected values from the inputs, such as heights in proportion to
 * the highest total and angles as a share of the positive total, and run them over zero, negative
 * and overflow-sized values. The widget tests drive keys, mouse, accessibility actions and
 * rendering through QTest and QSignalSpy, then read back the focused and hovered indexes, the
 * shown figures and the accessible children. The bar and slice helpers give every item predictable
 * names and tool tips for these checks.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "chart_style.h"
#include "charts.h"

namespace quendra {
namespace {

namespace cg = chart_geometry;

// Three of these sum to more than a qint64 can hold, so the cases using it check that layout
// survives totals beyond that range.
constexpr qint64 kHuge = std::numeric_limits<qint64>::max();
constexpr double kEpsilon = 1e-6;

// Segment i takes series colour i. The accessible name appends " 이름" to the label and the tool tip
// appends " 수치", so tests can predict strings such as "6월 수치" for the bar labelled "6월".
ChartBar bar(const QString& label, QList<qint64> values) {
    ChartBar out;
    out.label = label;
    for (int i = 0; i < values.size(); ++i) out.segments.append({values[i], chartSeriesColour(i)});
    out.accessibleName = label + QStringLiteral(" 이름");
    out.toolTip = label + QStringLiteral(" 수치");
    return out;
}

// The braced list fills, in order, the label, the value, series colour number colour, the
// accessible name and the tool tip, with the same suffixes as bar().
ChartSlice slice(const QString& label, qint64 value, int colour = 0) {
    return {label, value, chartSeriesColour(colour), label + QStringLiteral(" 이름"),
            label + QStringLiteral(" 수치")};
}

// --- Geometry ------------------------------------------------------------------------

TEST(ChartGeometry, BarsAreProportionalAndTheirSegmentsStackToTheirHeight) {
    struct Case {
        const char* name;
        QList<QList<qint64>> bars;
    };
    const Case cases[] = {
        {"three months, two cards", {{100, 300}, {50, 50}, {0, 200}}},
        {"one bar", {{1234}}},
        {"a zero bar among others", {{0, 0}, {10, 30}}},
        {"every value zero", {{0}, {0, 0}}},
        {"a refund below zero counts as nothing", {{-500, 100}, {200}}},
        {"huge values do not overflow", {{kHuge, kHuge, kHuge}, {kHuge}}},
    };
    // The area is offset from the origin, so every position must include its top-left corner.
    const QRectF area(10, 20, 300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ChartBar> bars;
        for (const auto& values : c.bars) bars.append(bar(QStringLiteral("m"), values));
        const cg::BarsGeometry g = cg::layoutBars(bars, area);
        ASSERT_EQ(g.bars.size(), bars.size());
        // The plot stops kBarAxisLabelHeight above the area's bottom, which leaves that band for
        // the labels.
        EXPECT_NEAR(g.plot.bottom(), area.bottom() - chart_style::kBarAxisLabelHeight, kEpsilon);

        // highest is the scale the bars must follow. For the first case the totals are 400, 100
        // and 200, so with plot height h the bars are h, h/4 and h/2.
        double highest = 0;
        for (const ChartBar& b : bars) highest = std::max(highest, b.total());
        for (int i = 0; i < bars.size(); ++i) {
            const cg::BarGeometry& b = g.bars[i];
            ASSERT_TRUE(std::isfinite(b.bar.height()));
            // When every total is zero or less, every bar is expected to be flat, with no division
            // by zero.
            const double expected = highest > 0 ? g.plot.height() * bars[i].total() / highest : 0;
            // The tolerance scales with the plot height because the kHuge totals are compared in
            // double.
            EXPECT_NEAR(b.bar.height(), expected, 1e-6 * g.plot.height());
            EXPECT_NEAR(b.bar.bottom(), g.plot.bottom(), kEpsilon);
            // Bars stay inside their own column.
            EXPECT_GE(b.bar.left(), b.column.left());
            EXPECT_LE(b.bar.right(), b.column.right());
            // Bottom to top, each segment starting where the one below ends.
            double bottom = g.plot.bottom();
            for (const QRectF& segment : b.segments) {
                EXPECT_NEAR(segment.bottom(), bottom, 1e-6 * g.plot.height());
                EXPECT_GE(segment.height(), 0);
                bottom = segment.top();
            }
            EXPECT_NEAR(bottom, b.bar.top(), 1e-6 * g.plot.height());
        }
        // Without a positive total no bar can fill the plot, so this check is skipped.
        if (highest > 0) {
            // The tallest bar fills the plot.
            double tallest = 0;
            for (const cg::BarGeometry& b : g.bars) tallest = std::max(tallest, b.bar.height());
            EXPECT_NEAR(tallest, g.plot.height(), kEpsilon);
        }
    }
}

TEST(ChartGeometry, BarsShareTheWidthInOrder) {
    const QList<ChartBar> bars = {bar(QStringLiteral("a"), {1}), bar(QStringLiteral("b"), {2}),
                                  bar(QStringLiteral("c"), {3}), bar(QStringLiteral("d"), {4})};
    // Four bars across width 400 give columns 100 wide at x 0, 100, 200 and 300, each bar capped
    // at kBarMaxWidth.
    const cg::BarsGeometry g = cg::layoutBars(bars, QRectF(0, 0, 400, 200));
    for (int i = 0; i < g.bars.size(); ++i) {
        EXPECT_NEAR(g.bars[i].column.left(), 100.0 * i, kEpsilon);
        EXPECT_NEAR(g.bars[i].column.width(), 100.0, kEpsilon);
        EXPECT_LE(g.bars[i].bar.width(), chart_style::kBarMaxWidth);
    }
    EXPECT_TRUE(cg::layoutBars({}, QRectF(0, 0, 400, 200)).bars.isEmpty());
    // A box too small for the labels leaves no plot, not a negative one.
    EXPECT_GE(cg::layoutBars(bars, QRectF(0, 0, 400, 10)).plot.height(), 0);
}

TEST(ChartGeometry, SlicesFillTheCircleAndZeroSlicesTakeNone) {
    struct Case {
        const char* name;
        QList<qint64> values;
        bool fills;
    };
    // fills says whether any value is positive, that is whether the slices should close the
    // circle.
    const Case cases[] = {
        {"three slices", {100, 300, 600}, true},
        {"a zero slice in the middle", {5, 0, 5}, true},
        {"zero at both ends", {0, 7, 0}, true},
        {"one slice", {42}, true},
        {"a negative value counts as nothing", {-10, 30, 10}, true},
        {"huge values", {kHuge, kHuge, 1}, true},
        {"all zero", {0, 0}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ChartSlice> slices;
        // The expected total adds only positive values, and in double, so the kHuge case cannot
        // overflow here.
        double total = 0;
        for (qint64 v : c.values) {
            slices.append(slice(QStringLiteral("s"), v));
            total += v > 0 ? double(v) : 0;
        }
        const QList<cg::SliceGeometry> spans = cg::layoutSlices(slices);
        ASSERT_EQ(spans.size(), slices.size());
        double sum = 0;
        double expectedStart = 0;
        for (int i = 0; i < spans.size(); ++i) {
            const double v = c.values[i] > 0 ? double(c.values[i]) : 0;
            // Each start is the sum of the spans before it. For 100, 300 and 600 the total is
            // 1000, the spans are 36, 108 and 216 degrees, and the starts are 0, 36 and 144.
            EXPECT_NEAR(spans[i].startDegrees, expectedStart, 1e-9);
            EXPECT_NEAR(spans[i].spanDegrees, total > 0 ? 360.0 * v / total : 0, 1e-9);
            if (v == 0) {
                // A zero slice must span exactly zero, not a rounding remainder.
                EXPECT_EQ(spans[i].spanDegrees, 0);
            }
            sum += spans[i].spanDegrees;
            expectedStart += spans[i].spanDegrees;
        }
        if (c.fills) {
            EXPECT_NEAR(sum, 360.0, 1e-9);
            // The last slice with room ends on the circle's start exactly.
            double end = 0;
            // Empty slices at the end, as in 0, 7, 0, are skipped, so the end comes from the last
            // slice that has a span.
            for (const cg::SliceGeometry& s : spans) {
                if (s.spanDegrees > 0) end = s.startDegrees + s.spanDegrees;
            }
            EXPECT_DOUBLE_EQ(end, 360.0);
        } else {
            // With no positive value, or no slices at all, no angle is handed out.
            EXPECT_EQ(sum, 0);
        }
    }
}

TEST(ChartGeometry, PointsFindTheirSliceAndTheHoleFindsNone) {
    // The values 1, 0, 1 and 2 total 4, which gives spans of 90, 0, 90 and 180 degrees; the zero
    // slice z sits at index 1.
    const QList<ChartSlice> slices = {slice(QStringLiteral("a"), 1), slice(QStringLiteral("z"), 0),
                                      slice(QStringLiteral("b"), 1), slice(QStringLiteral("c"), 2)};
    const QList<cg::SliceGeometry> spans = cg::layoutSlices(slices);
    const cg::DonutGeometry donut = cg::layoutDonut(QRectF(0, 0, 200, 200));
    // Halfway between the radii lies inside the ring, clear of both edges.
    const double r = (donut.innerRadius + donut.outerRadius) / 2;
    const QPointF c = donut.centre;
    // Clockwise from twelve o'clock: a (0-90), b (90-180), c (180-360).
    EXPECT_EQ(cg::sliceAt(donut, spans, c + QPointF(r * 0.7, -r * 0.7)), 0);
    EXPECT_EQ(cg::sliceAt(donut, spans, c + QPointF(r * 0.7, r * 0.7)), 2);
    EXPECT_EQ(cg::sliceAt(donut, spans, c + QPointF(-r, 0)), 3);
    // The centre lies in the hole and the next point lies outside the ring; both give -1.
    EXPECT_EQ(cg::sliceAt(donut, spans, c), -1);
    EXPECT_EQ(cg::sliceAt(donut, spans, c + QPointF(donut.outerRadius + 20, 0)), -1);
    // The path of a slice covers the points that hit it.
    EXPECT_TRUE(cg::slicePath(donut, spans[0]).contains(c + QPointF(r * 0.7, -r * 0.7)));
    // A zero-span slice gets an empty path, so it cannot be drawn or hit.
    EXPECT_TRUE(cg::slicePath(donut, spans[1]).isEmpty());
}

TEST(ChartGeometry, LegendWrapsWithinItsWidth) {
    QList<LegendEntry> entries;
    for (int i = 0; i < 6; ++i) {
        entries.append({chartSeriesColour(i), QStringLiteral("카드 이름 %1").arg(i)});
    }
    // At width 2000 all six entries fit on one legend line, while at width 160 they wrap onto more
    // lines.
    const double wide = cg::legendHeight(entries, 2000);
    const double narrow = cg::legendHeight(entries, 160);
    EXPECT_DOUBLE_EQ(wide, chart_style::kLegendLineHeight);
    EXPECT_GT(narrow, wide);
    // Laid out at x 0 with width 160, every swatch and every text must stay between 0 and 160.
    for (const cg::LegendItemGeometry& item : cg::layoutLegend(entries, QRectF(0, 0, 160, 0))) {
        EXPECT_GE(item.swatch.left(), 0);
        EXPECT_LE(item.text.right(), 160 + kEpsilon);
    }
    EXPECT_EQ(cg::legendHeight({}, 100), 0);
}

TEST(ChartColours, SeriesColoursDifferAndRepeatLighter) {
    // The first eight colours are all different from one another.
    for (int i = 0; i < 8; ++i) {
        for (int j = i + 1; j < 8; ++j) EXPECT_NE(chartSeriesColour(i), chartSeriesColour(j));
    }
    const QColor first = chartSeriesColour(0);
    // Index 8 starts the palette again, lighter than index 0 and not equal to it.
    const QColor again = chartSeriesColour(8);
    EXPECT_NE(again, first);
    EXPECT_GT(again.lightnessF(), first.lightnessF());
}

// --- Widgets -------------------------------------------------------------------------

QImage renderOf(const std::function<void(QPainter&, const QRectF&)>& draw, QSize size,
                double ratio = 1) {
    // The pixel buffer is size times ratio, and the device pixel ratio lets draw paint in logical
    // coordinates, so ratio 2 checks high-density drawing in the same rectangle.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// pixel() returns an unpremultiplied ARGB value, so any pixel that is not opaque white counts as
// drawn.
bool hasNonWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
        }
    }
    return false;
}

// Fixture for the widget tests, with helpers to show a widget with keyboard focus and to read its
// accessible children.
class ChartWidgetTest : public ::testing::Test {
protected:
    // The window must be active before setFocus can take effect. A failed ASSERT here returns only
    // from this helper, not from the test that called it.
    void showFocused(QWidget& widget, QSize size) {
        widget.resize(size);
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
        widget.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget.hasFocus(); }));
    }

    static QStringList itemNames(QWidget& widget) {
        QStringList names;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
        for (int i = 0; i < iface->childCount(); ++i) {
            names << iface->child(i)->text(QAccessible::Name);
        }
        return names;
    }

    // focusChild can be null when no item has focus, and then the name is empty.
    static QString focusChildName(QWidget& widget) {
        QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(&widget)->focusChild();
        return focus ? focus->text(QAccessible::Name) : QString();
    }
};

// Six bars labelled 4월 to 9월, each with segments of m*1000 and m*500; index 2 is the 6월 bar.
QList<ChartBar> sixMonths() {
    QList<ChartBar> bars;
    for (int m = 4; m <= 9; ++m) {
        bars.append(bar(QStringLiteral("%1월").arg(m), {m * 1000, m * 500}));
    }
    return bars;
}

TEST_F(ChartWidgetTest, BarKeysMoveTheFocusAndActivate) {
    StackedBarChart chart;
    chart.setBars(sixMonths());
    chart.setChosenIndex(2);
    QSignalSpy activated(&chart, &StackedBarChart::barActivated);
    showFocused(chart, QSize(360, 200));
    // The focus starts on the chosen bar.
    EXPECT_EQ(chart.focusedIndex(), 2);
    EXPECT_EQ(chart.shownFigures(), QStringLiteral("6월 수치"));

    struct Step {
        Qt::Key key;
        int focused;
    };
    // Right at the last bar and Left at the first do not wrap around; Home and End jump to the
    // ends.
    const Step steps[] = {{Qt::Key_Right, 3}, {Qt::Key_Right, 4}, {Qt::Key_Left, 3},
                          {Qt::Key_End, 5},   {Qt::Key_Right, 5}, {Qt::Key_Home, 0},
                          {Qt::Key_Left, 0}};
    for (const Step& step : steps) {
        QTest::keyClick(&chart, step.key);
        EXPECT_EQ(chart.focusedIndex(), step.focused) << QTest::toString(step.key);
        EXPECT_EQ(focusChildName(chart), chart.bars()[step.focused].accessibleName);
    }
    EXPECT_TRUE(activated.isEmpty());
    // From bar 0, Right moves to 1 and Return activates it; End moves to 5 and Space activates it.
    QTest::keyClick(&chart, Qt::Key_Right);
    QTest::keyClick(&chart, Qt::Key_Return);
    QTest::keyClick(&chart, Qt::Key_End);
    QTest::keyClick(&chart, Qt::Key_Space);
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated[0].at(0).toInt(), 1);
    EXPECT_EQ(activated[1].at(0).toInt(), 5);
    // Keys the chart does not use go on to the page.
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&chart, &pageDown);
    EXPECT_FALSE(pageDown.isAccepted());
}

TEST_F(ChartWidgetTest, BarClickActivatesAndHoverShowsFigures) {
    StackedBarChart chart;
    chart.setBars(sixMonths());
    QSignalSpy activated(&chart, &StackedBarChart::barActivated);
    chart.resize(360, 200);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    // The centre of column 3 is the 7월 bar, so hovering there must show its tool tip.
    const QPoint onFourth = chart.barColumn(3).center().toPoint();
    QTest::mouseMove(&chart, onFourth);
    EXPECT_EQ(chart.hoveredIndex(), 3);
    EXPECT_EQ(chart.shownFigures(), QStringLiteral("7월 수치"));
    QTest::mouseClick(&chart, Qt::LeftButton, {}, onFourth);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0].at(0).toInt(), 3);
    // A Leave event must clear the hover.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(chart.hoveredIndex(), -1);
}

TEST_F(ChartWidgetTest, BarsAreAccessibleChildrenWithTheCallersNames) {
    StackedBarChart chart;
    QList<ChartBar> bars = sixMonths();
    // The caller's accessible name is used exactly as given.
    bars[5].accessibleName = QStringLiteral("2026년 9월, 3,973,050원");
    chart.setBars(bars);
    chart.setChosenIndex(5);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Chart);
    const QStringList names = itemNames(chart);
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names[0], QStringLiteral("4월 이름"));
    EXPECT_EQ(names[5], QStringLiteral("2026년 9월, 3,973,050원"));
    // Only the chosen bar reports the selected state, and its description is the tool tip.
    EXPECT_TRUE(iface->child(5)->state().selected);
    EXPECT_FALSE(iface->child(0)->state().selected);
    EXPECT_EQ(iface->child(5)->text(QAccessible::Description), bars[5].toolTip);
    // A screen reader's press activates the bar.
    QSignalSpy activated(&chart, &StackedBarChart::barActivated);
    QAccessibleActionInterface* action = iface->child(1)->actionInterface();
    ASSERT_NE(action, nullptr);
    // A press on child 1 must emit barActivated with index 1, the same as a key or a click.
    action->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0].at(0).toInt(), 1);
}

TEST_F(ChartWidgetTest, TheChosenBarIsMarked) {
    StackedBarChart chart;
    chart.setBars(sixMonths());
    const QSize size(360, 200);
    chart.resize(size);
    // The column is read after the resize so that it matches the rendered layout; the point lies
    // inside the column, beside the bar and above the label.
    const QRectF column = chart.barColumn(1);
    // A point of the column's band beside the bar, above the label.
    const QPoint beside(int(column.left() + 3), int(column.top() + 20));
    const QImage plain = renderOf([&](QPainter& p, const QRectF& r) { chart.render(p, r); }, size);
    chart.setChosenIndex(1);
    const QImage marked = renderOf([&](QPainter& p, const QRectF& r) { chart.render(p, r); }, size);
    EXPECT_EQ(plain.pixel(beside), qRgb(255, 255, 255));
    // The point is white until bar 1 is chosen, so choosing a bar marks more of its column than
    // the bar itself.
    EXPECT_NE(marked.pixel(beside), qRgb(255, 255, 255));
}

TEST_F(ChartWidgetTest, EmptyAndZeroChartsDrawWithoutFailing) {
    struct Case {
        const char* name;
        QList<ChartBar> bars;
        QList<ChartSlice> slices;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"zeros",
         {bar(QStringLiteral("a"), {0}), bar(QStringLiteral("b"), {0, 0})},
         {slice(QStringLiteral("a"), 0)}},
        {"one", {bar(QStringLiteral("a"), {10})}, {slice(QStringLiteral("a"), 10)}},
        {"huge", {bar(QStringLiteral("a"), {kHuge, kHuge})}, {slice(QStringLiteral("a"), kHuge)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackedBarChart bars;
        bars.setEmptyText(QStringLiteral("데이터가 없습니다."));
        bars.setBars(c.bars);
        DonutChart donut;
        donut.setEmptyText(QStringLiteral("데이터가 없습니다."));
        donut.setSlices(c.slices);
        // Each case is rendered at device pixel ratio 1 and 2.
        for (double ratio : {1.0, 2.0}) {
            // Something is drawn in every case: the bars, the labels or the empty text.
            EXPECT_TRUE(hasNonWhite(renderOf(
                [&](QPainter& p, const QRectF& r) { bars.render(p, r); }, {300, 200}, ratio)));
            EXPECT_TRUE(hasNonWhite(renderOf(
                [&](QPainter& p, const QRectF& r) { donut.render(p, r); }, {200, 200}, ratio)));
        }
        // Keys on an empty chart do nothing and do not fail.
        QTest::keyClick(&bars, Qt::Key_Right);
        QTest::keyClick(&donut, Qt::Key_Right);
    }
    // This chart is never shown and has no bars, so Return must leave the focus at -1, emit
    // nothing and expose no accessible children.
    StackedBarChart empty;
    QSignalSpy activated(&empty, &StackedBarChart::barActivated);
    QTest::keyClick(&empty, Qt::Key_Return);
    EXPECT_EQ(empty.focusedIndex(), -1);
    EXPECT_TRUE(activated.isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&empty)->childCount(), 0);
}

TEST_F(ChartWidgetTest, NewBarsKeepTheFocusInRange) {
    StackedBarChart chart;
    chart.setBars(sixMonths());
    chart.setChosenIndex(5);
    // Shrinking to two bars pulls the focus from 5 down to the last index, 1, and drops the chosen
    // index, which no longer exists.
    chart.setFocusedIndex(5);
    chart.setBars(sixMonths().mid(0, 2));
    EXPECT_EQ(chart.focusedIndex(), 1);
    EXPECT_EQ(chart.chosenIndex(), -1);
    // A chosen index past the end is refused and stays -1.
    chart.setChosenIndex(7);
    EXPECT_EQ(chart.chosenIndex(), -1);
}

TEST_F(ChartWidgetTest, DonutKeysSkipEmptySlicesAndActivate) {
    DonutChart donut;
    // The slice at index 1 is zero and must be skipped by the keys; the colours are given so that
    // each slice differs.
    donut.setSlices({slice(QStringLiteral("교통"), 300, 0), slice(QStringLiteral("주유"), 0, 1),
                     slice(QStringLiteral("외식"), 200, 2), slice(QStringLiteral("기타"), 100, 3)});
    // The hole shows this text while no slice has the focus, as checked after clearFocus below.
    donut.setCentreText(QStringLiteral("총 지출"), QStringLiteral("600원"));
    QSignalSpy activated(&donut, &DonutChart::sliceActivated);
    showFocused(donut, QSize(240, 240));
    EXPECT_EQ(donut.focusedIndex(), 0);
    // The hole shows the focused slice.
    EXPECT_EQ(donut.shownCentreText(),
              qMakePair(QStringLiteral("교통"), QStringLiteral("교통 수치")));

    struct Step {
        Qt::Key key;
        int focused;
    };
    // Right from 0 skips the empty slice 1 and lands on 2; Right at 3 stays at 3; Left from 2
    // skips back to 0.
    const Step steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 3},
                          {Qt::Key_Left, 2},  {Qt::Key_Left, 0},  {Qt::Key_End, 3},
                          {Qt::Key_Home, 0}};
    for (const Step& step : steps) {
        QTest::keyClick(&donut, step.key);
        EXPECT_EQ(donut.focusedIndex(), step.focused) << QTest::toString(step.key);
        EXPECT_EQ(focusChildName(donut), donut.slices()[step.focused].accessibleName);
    }
    // From slice 0, Right lands on 2 and Enter activates it.
    QTest::keyClick(&donut, Qt::Key_Right);
    QTest::keyClick(&donut, Qt::Key_Enter);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0].at(0).toInt(), 2);

    EXPECT_EQ(itemNames(donut),
              (QStringList{QStringLiteral("교통 이름"), QStringLiteral("주유 이름"),
                           QStringLiteral("외식 이름"), QStringLiteral("기타 이름")}));
    donut.clearFocus();
    EXPECT_EQ(donut.shownCentreText(),
              qMakePair(QStringLiteral("총 지출"), QStringLiteral("600원")));
}

TEST_F(ChartWidgetTest, DonutClickActivatesTheSliceUnderThePointer) {
    DonutChart donut;
    donut.setSlices({slice(QStringLiteral("a"), 1, 0), slice(QStringLiteral("b"), 3, 1)});
    QSignalSpy activated(&donut, &DonutChart::sliceActivated);
    donut.resize(240, 240);
    donut.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&donut));
    // The geometry is read after the resize and show, so the points below match the drawn ring.
    const cg::DonutGeometry g = donut.donutGeometry();
    const double r = (g.innerRadius + g.outerRadius) / 2;
    // "a" spans twelve to three o'clock; "b" the rest.
    const QPoint onA = (g.centre + QPointF(r * 0.7, -r * 0.7)).toPoint();
    const QPoint onB = (g.centre + QPointF(-r, 0)).toPoint();
    QTest::mouseMove(&donut, onB);
    EXPECT_EQ(donut.hoveredIndex(), 1);
    // Hovering b puts its tool tip in the second line of the hole.
    EXPECT_EQ(donut.shownCentreText().second, QStringLiteral("b 수치"));
    QTest::mouseClick(&donut, Qt::LeftButton, {}, onA);
    QTest::mouseClick(&donut, Qt::LeftButton, {}, g.centre.toPoint());  // the hole
    // The click in the hole hits no slice, so only the click on a counts.
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0].at(0).toInt(), 0);
}

// Where the focus starts and where new items leave it: each chart keeps the
// focus on an item that shows, and starts where its own rule says.
TEST_F(ChartWidgetTest, TheFocusStartsAndStaysOnItemsThatShow) {
    struct Case {
        const char* name;
        QList<qint64> values;  // one bar or slice each
        bool donut;
        int chosen;
        int startFocus;  // on taking the keyboard focus
        QList<qint64> newValues;
        int focusAfter;
    };
    const Case cases[] = {
        // Bars start on the latest and keep the focus in range.
        {"bars, none chosen", {1, 2, 3}, false, -1, 2, {1, 2}, 1},
        {"bars, chosen", {1, 2, 3}, false, 0, 0, {5, 5, 5, 5}, 0},
        {"bars, all gone", {1, 2, 3}, false, -1, 2, {}, -1},
        // Slices start on the first that shows, skip a chosen one that does
        // not, and drop the focus when its slice empties.
        {"slices, first empty", {0, 2, 3}, true, -1, 1, {0, 2, 3}, 1},
        {"slices, chosen empty", {1, 0, 3}, true, 1, 0, {1, 0, 3}, 0},
        {"slices, focused one empties", {1, 2, 3}, true, 2, 2, {1, 2, 0}, -1},
        {"slices, fewer", {1, 2, 3}, true, 2, 2, {1, 2}, -1},
    };
    for (const Case& c : cases) {
        StackedBarChart bars;
        DonutChart donut;
        // Both charts are driven through the PickableChart interface; the reference picks the
        // chart under test.
        PickableChart& chart = c.donut ? static_cast<PickableChart&>(donut) : bars;
        // Builds one bar or one slice per value and gives the list to the chart under test.
        const auto set = [&](const QList<qint64>& values) {
            QList<ChartBar> barList;
            QList<ChartSlice> sliceList;
            for (qint64 v : values) {
                barList.append(bar(QStringLiteral("b"), {v}));
                sliceList.append(slice(QStringLiteral("s"), v));
            }
            if (c.donut) {
                donut.setSlices(sliceList);
            } else {
                bars.setBars(barList);
            }
        };
        set(c.values);
        // The chosen index is set before showing because the starting focus depends on it.
        chart.setChosenIndex(c.chosen);
        showFocused(chart, QSize(240, 240));
        EXPECT_EQ(chart.focusedIndex(), c.startFocus) << c.name;
        set(c.newValues);
        EXPECT_EQ(chart.focusedIndex(), c.focusAfter) << c.name;
        EXPECT_EQ(chart.hoveredIndex(), -1) << c.name;
        // A chosen index beyond the new list must be dropped.
        if (c.chosen >= c.newValues.size()) {
            EXPECT_EQ(chart.chosenIndex(), -1) << c.name;
        }
    }
}

TEST_F(ChartWidgetTest, LegendHeightFollowsItsWidth) {
    ChartLegend legend;
    QList<LegendEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.append({chartSeriesColour(i), QStringLiteral("카드 %1").arg(i)});
    legend.setEntries(entries);
    // The legend reports height-for-width, a narrow width needs more height, and each entry
    // becomes an accessible child named by its text.
    EXPECT_TRUE(legend.hasHeightForWidth());
    EXPECT_GT(legend.heightForWidth(80), legend.heightForWidth(1000));
    EXPECT_EQ(itemNames(legend).size(), 5);
    EXPECT_EQ(itemNames(legend)[4], QStringLiteral("카드 4"));
    EXPECT_TRUE(hasNonWhite(
        renderOf([&](QPainter& p, const QRectF& r) { legend.render(p, r); }, {300, 30})));
}

}  // namespace
}  // namespace quendra
