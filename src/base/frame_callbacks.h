// "After the next frame": a call queued on the event loop, so it runs once the
// caller and the events queued before it are done, never in the middle of them.
// Registering one does not itself ask for a frame.
#pragma once

#include <QObject>
#include <functional>

namespace quendra {

// Runs `callback` on `context`'s thread once the event loop has handled what is
// already queued; dropped when `context` is destroyed first or is null.
void addPostFrameCallback(QObject* context, std::function<void()> callback);

}  // namespace quendra
