#include "frame_callbacks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace quendra {

FrameCallbacks& FrameCallbacks::shared() {
    static FrameCallbacks* instance = new FrameCallbacks;  // lives for the run
    return *instance;
}

void FrameCallbacks::addPostFrameCallback(std::function<void()> callback) {
    pending_.push_back(std::move(callback));
    if (!watching_ && QCoreApplication::instance()) {
        watching_ = true;
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool FrameCallbacks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !pending_.empty()) {
        // Run once the frame being painted is done, not in the middle of it.
        auto callbacks = std::exchange(pending_, {});
        QCoreApplication::instance()->removeEventFilter(this);
        watching_ = false;
        QTimer::singleShot(0, this, [callbacks = std::move(callbacks)] {
            for (const auto& callback : callbacks) callback();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quendra
