#include "window_placement.h"

#include <algorithm>

namespace quendra::host {
namespace {

qint64 area(const QRect& r) {
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

bool showsEnoughOn(const QRect& frame, const QRect& screen) {
    const QRect visible = frame.intersected(screen);
    return visible.width() >= std::min(frame.width(), kMinimumVisibleWidth) &&
           visible.height() >= std::min(frame.height(), kMinimumVisibleHeight);
}

// The frame shrunk to the screen's size; a shrunk side starts at the screen's edge.
QRect fitInto(QRect frame, const QRect& screen) {
    if (frame.width() > screen.width()) {
        frame.setRect(screen.left(), frame.top(), screen.width(), frame.height());
    }
    if (frame.height() > screen.height()) {
        frame.setRect(frame.left(), screen.top(), frame.width(), screen.height());
    }
    return frame;
}

}  // namespace

QRect placeOnScreens(const QRect& frame, const QList<QRect>& screens, const QRect& primary) {
    // The screen that shows the most of the frame holds it.
    const QRect* home = nullptr;
    for (const QRect& screen : screens) {
        if (!showsEnoughOn(frame, screen)) continue;
        if (!home || area(frame.intersected(screen)) > area(frame.intersected(*home))) {
            home = &screen;
        }
    }
    if (home) return fitInto(frame, *home);
    // Lost: the same size where it fits, centred on the primary screen.
    const QSize size = frame.size().boundedTo(primary.size());
    return QRect(primary.left() + (primary.width() - size.width()) / 2,
                 primary.top() + (primary.height() - size.height()) / 2, size.width(),
                 size.height());
}

}  // namespace quendra::host
