/*
 * Decides each timeline node's marker and connector, and the height of each nested-timeline item,
 * from the view-model fields alone, taking sizes from the my-card detail style.
 */
#include "timeline_rules.h"

#include <algorithm>

#include "my_card_detail_style.h"

namespace quendra::timeline_rules {
namespace ms = mycard_style;

Marker markerFor(const TimelineNodes& nodes, std::size_t index) {
    const TimelineNodeViewModel& node = nodes.at(index);
    if (node.title.isEmpty()) return {};
    if (node.isAchieved)
        return node.isInProgress ? Marker{MarkerKind::PulsingRing, true, ms::kRingWidth}
                                 : Marker{MarkerKind::CheckDot, true, 0};
    // A ring's colour follows the next node: if node 0 is not achieved and node 1 is, node 0 gets
    // a point-coloured ring. The last node has no next node, so its ring stays grey.
    const bool belowAchieved = index + 1 < nodes.size() && nodes[index + 1].isAchieved;
    return {MarkerKind::Ring, belowAchieved, ms::kThickRingWidth};
}

Connector connectorFor(const TimelineNodeViewModel& node) {
    if (node.isCurrent) return Connector::DashedPoint;
    if (node.isAchieved) return Connector::SolidPoint;
    return Connector::DashedGrey;
}

std::size_t subTimelineItemCount(const TimelineNodeViewModel& node) {
    // The two items beyond the children are edges, so three children give five items.
    return node.hidesSubTimeline ? 0 : node.children.size() + 2;
}

int subTimelineExtent(const std::vector<TimelineNodeViewModel>& children, std::size_t index) {
    if (TimelineHelper::isEdgeIndex(children, index)) return ms::kSubEdgeExtent;
    // Item 0 is an edge, so item index i shows child i - 1.
    const TimelineNodeViewModel& child = children.at(index - 1);
    if (!child.isAchieved || !child.noteText.isEmpty()) return ms::kSubExtentWithNote;
    return ms::kSubExtentCounted;
}

bool subMarkerFilled(const TimelineNodeViewModel& child) {
    return child.isAchieved;
}

double pulseOpacity(double v) {
    // Above the hidden threshold, opacity rises as 2v and is capped at 1, so v = 0.3 gives 0.6 and
    // any v from 0.5 up gives 1.
    return v <= ms::kPulseHiddenUpTo ? 0.0 : std::min(1.0, 2 * v);
}

}  // namespace quendra::timeline_rules
