// Markers, connectors and nested-timeline extents decided from the nodes.
#include <gtest/gtest.h>

#include "timeline_rules.h"

namespace quendra {
namespace {

using namespace timeline_rules;

// The flags default to false, so most cases need only a title and the achieved flag.
TimelineNodeViewModel node(const char* title, bool achieved, bool inProgress = false,
                           bool current = false) {
    TimelineNodeViewModel n;
    n.title = QString::fromUtf8(title);
    n.isAchieved = achieved;
    n.isInProgress = inProgress;
    n.isCurrent = current;
    return n;
}

// The marker depends on the node and on the one below it (index + 1). An empty title gives none.
// An achieved node gives a check. Achieved and in progress gives a pulsing ring. Otherwise a ring
// whose point colour follows the node below. The third field is 0, 2 or 2.5 by kind.
TEST(TimelineRulesTest, MarkerByNodeAndTheNodeBelow) {
    const struct {
        const char* name;
        TimelineNodes nodes;
        std::size_t index;
        Marker expected;
    } cases[] = {
        {"empty title: no marker", {node("", true)}, 0, {MarkerKind::None, false, 0}},
        {"achieved: check mark", {node("a", true)}, 0, {MarkerKind::CheckDot, true, 0}},
        {"achieved and in progress: pulsing ring",
         {node("a", true, true)},
         0,
         {MarkerKind::PulsingRing, true, 2}},
        {"not achieved above an achieved node: point-coloured ring",
         {node("a", false), node("b", true)},
         0,
         {MarkerKind::Ring, true, 2.5}},
        {"not achieved above a node not achieved: grey ring",
         {node("a", false), node("b", false)},
         0,
         {MarkerKind::Ring, false, 2.5}},
        {"not achieved with nothing below: grey ring",
         {node("a", true), node("b", false)},
         1,
         {MarkerKind::Ring, false, 2.5}},
        {"the colour comes from below, not from above",
         {node("a", true), node("b", false), node("c", false)},
         1,
         {MarkerKind::Ring, false, 2.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markerFor(c.nodes, c.index), c.expected);
    }
}

// Current wins: a current node is dashed point-coloured whether achieved or not. Otherwise
// achieved is solid point-coloured, and anything else is dashed grey.
TEST(TimelineRulesTest, ConnectorByNode) {
    EXPECT_EQ(connectorFor(node("a", true)), Connector::SolidPoint);
    EXPECT_EQ(connectorFor(node("a", true, false, true)), Connector::DashedPoint);
    EXPECT_EQ(connectorFor(node("a", false, false, true)), Connector::DashedPoint);
    EXPECT_EQ(connectorFor(node("a", false)), Connector::DashedGrey);
}

// The count is the children plus two edges, or 0 when hidesSubTimeline is set: 5 children give 7,
// none give 2.
TEST(TimelineRulesTest, NestedTimelineItemsAndExtents) {
    TimelineNodeViewModel parent = node("stage", true);
    for (int i = 0; i < 5; ++i) parent.children.push_back(node("child", true));
    parent.hidesSubTimeline = true;
    EXPECT_EQ(subTimelineItemCount(parent), 0u);  // five children, none drawn
    parent.hidesSubTimeline = false;
    EXPECT_EQ(subTimelineItemCount(parent), 7u);
    parent.children.clear();
    EXPECT_EQ(subTimelineItemCount(parent), 2u);  // the two edges: 20 high
    EXPECT_EQ(subTimelineExtent(parent.children, 0) + subTimelineExtent(parent.children, 1), 20);

    TimelineNodeViewModel withNote = node("a", true);
    withNote.noteText = QStringLiteral("1,000포인트 적립");
    TimelineNodeViewModel counted = node("b", true);
    TimelineNodeViewModel excluded = node("c", false);
    excluded.noteText = QStringLiteral("실적제외: 할부");
    TimelineNodeViewModel notCountedNoNote = node("d", false);
    const std::vector<TimelineNodeViewModel> children{withNote, counted, excluded,
                                                      notCountedNoNote};
    // Both edges are 10. A child is 50 only when it is achieved and has no note; one with a note,
    // or one not achieved without a note, is 65.
    const int expected[] = {10, 65, 50, 65, 65, 10};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subTimelineExtent(children, i), expected[i]);
    }
    // A filled sub-marker follows the achieved flag, whatever the note says.
    EXPECT_TRUE(subMarkerFilled(counted));
    EXPECT_FALSE(subMarkerFilled(excluded));
}

// Opacity is 0 up to 0.2 and then rises as 2·v, capped at 1: 0.21 gives 0.42, 0.3 gives 0.6, and
// from 0.5 on it is 1.
TEST(TimelineRulesTest, PulseOpacity) {
    const std::pair<double, double> cases[] = {{0, 0},     {0.1, 0},   {0.2, 0}, {0.21, 0.42},
                                               {0.3, 0.6}, {0.5, 1.0}, {0.8, 1}, {1, 1}};
    for (const auto& [v, opacity] : cases) {
        SCOPED_TRACE(v);
        EXPECT_DOUBLE_EQ(pulseOpacity(v), opacity);
    }
}

}  // namespace
}  // namespace quendra
