// Where a remembered window frame goes on the screens there are now: a frame
// that still shows enough of itself stays put, a lost one comes back onto the
// primary screen.
#pragma once

#include <QList>
#include <QRect>

namespace quendra::host {

// Less of a window than this on every screen counts as lost: there is
// nothing left to grab it by.
inline constexpr int kMinimumVisibleWidth = 100;
inline constexpr int kMinimumVisibleHeight = 50;

// `screens` are the available geometries of every screen, `primary` that of
// the primary screen. A frame that shows enough of itself keeps its place,
// shrunk to the screen showing most of it; a lost one is centred on the
// primary screen. The result is never larger than the screen it is on.
QRect placeOnScreens(const QRect& frame, const QList<QRect>& screens, const QRect& primary);

}  // namespace quendra::host
