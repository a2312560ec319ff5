// The timeline boxes as drawn: header, dividers, footer, tiles and nested items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "theme.h"
#include "timeline_box.h"

namespace quendra {
namespace {

using timeline_rules::MarkerKind;

// The point colour of the default theme.
const QColor kPoint = themeColoursFor(0).pointColor;

// Only the title and the achieved flag are set; in-progress, current, notes, children and
// hidesSubTimeline keep their defaults, so each test sets them itself where it needs them.
TimelineNodeViewModel node(const char* title, bool achieved) {
    TimelineNodeViewModel n;
    n.title = QString::fromUtf8(title);
    n.isAchieved = achieved;
    return n;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The counter watches the widget through an event filter rather than by subclassing it, so it
    // can count paints of widgets the box builder created.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Paint events are only counted and then handed to the base filter, which does not swallow
    // them, so the watched widget still paints normally.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Six texts in TimelineBoxTexts order: header title, header line with its emphasised keywords,
// more label, footer button, footer title and footer subtitle. The title is long and starts with
// markup so the box's elision and plain-text display can be checked. Only the more label varies
// between callers.
TimelineBoxTexts texts(const QString& more) {
    return {QStringLiteral("<i>전월실적</i> 30만원 이상 아주 긴 제목이 잘려서 말줄임표로 끝납니다"),
            {QStringLiteral("실적 45만원 인정."), {QStringLiteral("45만원")}},
            more,
            QStringLiteral("실적 2/3 달성"),
            QStringLiteral("사용 450,000원"),
            QStringLiteral("실적 45만원")};
}

// The full box and the benefit detail box are compared: the full box has two dividers, a footer
// and a more link, while the detail box has one divider and neither of the others.
TEST(TimelineBoxTest, FullBoxAndDetailBoxParts) {
    int pressed = 0;
    // The callback just counts presses, so the click on the more link can be shown to reach it
    // exactly once.
    std::unique_ptr<QWidget> full(buildTimelineBox(
        {node("a", true)}, texts(QStringLiteral("전체보기")), [&] { ++pressed; }, kPoint));
    full->resize(320, 600);
    full->show();
    EXPECT_EQ(full->findChildren<QWidget*>(QStringLiteral("TimelineDivider")).size(), 2);
    ASSERT_NE(full->findChild<QWidget*>(QStringLiteral("TimelineFooter")), nullptr);
    EXPECT_EQ(full->findChild<QLabel*>(QStringLiteral("FooterPillText"))->text(),
              QStringLiteral("실적 2/3 달성"));
    EXPECT_EQ(full->findChild<QLabel*>(QStringLiteral("FooterTitle"))->text(),
              QStringLiteral("사용 450,000원"));
    EXPECT_EQ(full->findChild<QLabel*>(QStringLiteral("FooterSubtitle"))->text(),
              QStringLiteral("실적 45만원"));
    auto* more = full->findChild<QWidget*>(QStringLiteral("MoreLink"));
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    // The title is one line, cut with an ellipsis, and shown as typed.
    auto* title = full->findChild<ElidedLabel*>(QStringLiteral("HeaderTitle"));
    ASSERT_NE(title, nullptr);
    // U+2026 is the single ellipsis character, so a cut title ends in it rather than in three
    // dots.
    EXPECT_TRUE(title->shownText().endsWith(QChar(0x2026)));
    // The tags are still at the start of the shown text, which shows the header title is not
    // rendered as rich text.
    EXPECT_TRUE(title->shownText().startsWith(QStringLiteral("<i>전월실적</i>")));

    // The detail box takes a category title and a header line with no keywords, but no more
    // callback and no footer texts.
    std::unique_ptr<QWidget> detail(buildBenefitDetailTimelineBox(
        {node("a", true)}, QStringLiteral("편의점"),
        {QStringLiteral("실적 1구간 혜택 적용중입니다."), {}}, kPoint));
    EXPECT_EQ(detail->findChildren<QWidget*>(QStringLiteral("TimelineDivider")).size(), 1);
    EXPECT_EQ(detail->findChild<QWidget*>(QStringLiteral("TimelineFooter")), nullptr);
    EXPECT_EQ(detail->findChild<QWidget*>(QStringLiteral("MoreLink")), nullptr);
}

// An empty more label drops the more link entirely instead of showing an empty button.
TEST(TimelineBoxTest, AnEmptyMoreLabelShowsNoButton) {
    std::unique_ptr<QWidget> box(buildTimelineBox(
        {node("a", true)}, texts(QString()), [] {}, kPoint));
    EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("MoreLink")), nullptr);
}

// Three stage tiles, top to bottom: a hidden-children stage not achieved, the current in-progress
// stage with three children, and an achieved stage with none.
TEST(TimelineBoxTest, TilesCarryTheirMarkersAndNestedItems) {
    TimelineNodeViewModel top = node("실적 3구간", false);
    top.hidesSubTimeline = true;
    for (int i = 0; i < 5; ++i) top.children.push_back(node("hidden", true));
    TimelineNodeViewModel current = node("실적 2구간", true);
    current.isInProgress = true;
    current.isCurrent = true;
    TimelineNodeViewModel withNote = node("가맹점", true);
    withNote.noteText = QStringLiteral("1,000포인트 적립");
    TimelineNodeViewModel excluded = node("할부", false);
    excluded.noteText = QStringLiteral("실적제외: 할부");
    current.children = {withNote, node("편의점", true), excluded};
    TimelineNodeViewModel bottom = node("실적 1구간", true);  // no children, segment of 20

    // Only the main timeline is built, so every TimelineTile found belongs to one of the three
    // nodes, in order.
    std::unique_ptr<QWidget> timeline(buildMainTimelineWidget({top, current, bottom}, Qt::green));
    const auto tiles = timeline->findChildren<TimelineTile*>();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0]->marker().kind, MarkerKind::Ring);
    // The top node is not achieved, but the node below it is, so its ring takes the point colour.
    EXPECT_TRUE(tiles[0]->marker().pointColour);  // the node below is achieved
    EXPECT_EQ(tiles[1]->marker().kind, MarkerKind::PulsingRing);
    EXPECT_EQ(tiles[2]->marker().kind, MarkerKind::CheckDot);
    EXPECT_TRUE(tiles[2]->isLast());
    EXPECT_EQ(tiles[1]->connector(), timeline_rules::Connector::DashedPoint);

    EXPECT_EQ(tiles[0]->findChildren<SubTimelineItem*>().size(), 0);
    const auto items = tiles[1]->findChildren<SubTimelineItem*>();
    ASSERT_EQ(items.size(), 5);
    QList<int> heights;
    for (auto* item : items) heights << item->height();
    // Two edges of 10 wrap the three children. A child is 50 high only when it is achieved and has
    // no note, as the second one is; the two with notes are 65.
    EXPECT_EQ(heights, QList<int>({10, 65, 50, 65, 10}));
    EXPECT_TRUE(items[0]->isEdge() && items[4]->isEdge());
    // Markers are filled for the counted child and left hollow for the excluded one.
    EXPECT_TRUE(items[2]->markerFilled());
    EXPECT_FALSE(items[3]->markerFilled());
    const auto segment = tiles[2]->findChildren<SubTimelineItem*>();
    ASSERT_EQ(segment.size(), 2);
    // A node without children still gets its two edges, together 20 high.
    EXPECT_EQ(segment[0]->height() + segment[1]->height(), 20);
    // Only the in-progress node gets a pulsing marker, even though the top tile's hidden children
    // are all achieved.
    EXPECT_EQ(timeline->findChildren<PulsingMarker*>().size(), 1);
}

// The pulse must repaint only the marker widget, never the box or the tile around it, and must
// stop once the box is hidden.
TEST(TimelineBoxTest, ThePulsingMarkerRepaintsAloneAndOnlyWhileShown) {
    TimelineNodeViewModel pulsing = node("총 2,000포인트 적립", true);
    pulsing.isInProgress = true;
    std::unique_ptr<QWidget> box(buildTimelineBox(
        {pulsing, node("최근 받은 혜택 2건", true)}, texts(QString()), [] {}, kPoint));
    box->resize(360, 400);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    auto* marker = box->findChild<PulsingMarker*>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isPulsing());
    // Counters are installed only after the window is exposed, so the initial paints of the whole
    // box are not counted.
    PaintCounter boxPaints(box.get());
    PaintCounter tilePaints(box->findChild<TimelineTile*>());
    PaintCounter markerPaints(marker);
    // Counted from the pulse's first frame on: the window's own first frames are over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return markerPaints.count > 0; }));
    // Waiting for the marker's first paint and then resetting all three counters excludes any
    // frames left over from showing the window.
    boxPaints.count = tilePaints.count = markerPaints.count = 0;
    double highest = 0;
    // Well over one pulse (3 s), so that the dot is seen more than half shown.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Opacity is sampled on each poll and its maximum is kept, so a frame above 0.5 is
            // caught even if it has faded again by the end.
            highest = std::max(highest, marker->opacity());
            return markerPaints.count > 3 && highest > 0.5;
        },
        10000));
    EXPECT_GT(markerPaints.count, 3);
    EXPECT_GT(highest, 0.5);
    // Zero paints on the box and the tile mean the marker updates only its own area.
    EXPECT_EQ(boxPaints.count, 0);
    EXPECT_EQ(tilePaints.count, 0);
    box->hide();
    EXPECT_FALSE(marker->isPulsing());
}

// Scrolled out of view, hidden or shown again: the animation runs only while
// some of the marker is on screen.
TEST(TimelineBoxTest, ThePulsingMarkerRunsOnlyWhileOnScreen) {
    TimelineNodeViewModel pulsing = node("총 2,000포인트 적립", true);
    pulsing.isInProgress = true;
    // Fillers of 1500 px above and below the box in a 300 px high viewport start the marker far
    // outside the visible part.
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto filler = [] {
        auto* w = new QWidget;
        w->setFixedHeight(1500);
        return w;
    };
    column->addWidget(filler());
    QWidget* box = buildTimelineBox(
        {pulsing, node("최근 받은 혜택 2건", true)}, texts(QString()), [] {}, kPoint);
    column->addWidget(box);
    column->addWidget(filler());
    scroll.setWidget(content);
    scroll.resize(400, 300);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    // Pending layout events are processed first, so the marker's position is final before
    // isOnScreen is checked.
    QApplication::processEvents();
    auto* marker = box->findChild<PulsingMarker*>();
    ASSERT_NE(marker, nullptr);
    // The marker is visible as a widget yet not on screen, so the pulse follows the viewport and
    // not just widget visibility.
    ASSERT_TRUE(marker->isVisible());
    EXPECT_FALSE(marker->isOnScreen());  // far below the visible part
    EXPECT_FALSE(marker->isPulsing());

    QScrollBar* bar = scroll.verticalScrollBar();
    // Each step acts and then expects the pulse state and isOnScreen to match, covering scrolling,
    // hiding the box and hiding the whole window.
    const struct {
        const char* step;
        std::function<void()> act;
        bool pulsing;
    } steps[] = {
        {"scrolled into view", [&] { scroll.ensureWidgetVisible(marker); }, true},
        {"scrolled past", [&] { bar->setValue(bar->maximum()); }, false},
        {"back in view", [&] { scroll.ensureWidgetVisible(marker); }, true},
        {"its box hidden", [&] { box->hide(); }, false},
        {"its box shown", [&] { box->show(); }, true},
        {"scrolled to the top", [&] { bar->setValue(0); }, false},
        {"the window hidden while in view",
         [&] {
             // The marker is brought into view before the window is hidden, so it is the hide
             // alone that must stop the pulse.
             scroll.ensureWidgetVisible(marker);
             scroll.hide();
         },
         false},
        {"the window shown again", [&] { scroll.show(); }, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        // The wait allows the change to arrive through the event loop after scrolling or showing,
        // instead of requiring it to happen synchronously.
        EXPECT_TRUE(QTest::qWaitFor([&] { return marker->isPulsing() == s.pulsing; }));
        // After each step, isOnScreen and the pulse agree, so the animation runs exactly while the
        // marker is on screen.
        EXPECT_EQ(marker->isOnScreen(), s.pulsing);
    }
}

}  // namespace
}  // namespace quendra
