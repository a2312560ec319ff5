// How each node of a timeline is marked and connected, and how high the items
// of a nested timeline are: decided from the nodes alone, without widgets.
#pragma once

#include <cstddef>

#include "timeline_helper.h"

namespace quendra::timeline_rules {

enum class MarkerKind {
    None,         // empty title
    CheckDot,     // filled dot in the point colour with a white check mark
    PulsingRing,  // ring in the point colour around a pulsing dot
    Ring,         // thicker ring, point colour or grey
};

struct Marker {
    MarkerKind kind = MarkerKind::None;
    bool pointColour = false;
    double ringWidth = 0;  // rings only
    bool operator==(const Marker&) const = default;
};

enum class Connector { SolidPoint, DashedPoint, DashedGrey };

// The marker of node `index`; a ring's colour follows the node drawn below it.
Marker markerFor(const TimelineNodes& nodes, std::size_t index);
Connector connectorFor(const TimelineNodeViewModel& node);

// Items of a node's nested timeline: none when hidden, else children + 2 edges.
std::size_t subTimelineItemCount(const TimelineNodeViewModel& node);
// Height of item `index` of a nested timeline.
int subTimelineExtent(const std::vector<TimelineNodeViewModel>& children, std::size_t index);
// A nested marker is a filled dot when the child is achieved, else a thin ring.
bool subMarkerFilled(const TimelineNodeViewModel& child);

// The pulsing dot's opacity at animation value v in [0, 1].
double pulseOpacity(double v);

}  // namespace quendra::timeline_rules
