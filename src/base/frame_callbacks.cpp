#include "frame_callbacks.h"

#include <QMetaObject>

namespace quendra {

void addPostFrameCallback(QObject* context, std::function<void()> callback) {
    if (!context || !callback) return;
    QMetaObject::invokeMethod(context, std::move(callback), Qt::QueuedConnection);
}

}  // namespace quendra
