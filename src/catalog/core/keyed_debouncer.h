// Debounce timers by key: a call with the same key within the delay replaces
// the pending one, so only the last action of a burst runs. Owned by the
// object whose actions it holds back; its timers go with it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <unordered_map>

namespace quendra {

class KeyedDebouncer {
public:
    void debounce(const QString& key, int delayMs, std::function<void()> action) {
        std::unique_ptr<QTimer>& timer = timers_[key];
        if (!timer) {
            timer = std::make_unique<QTimer>();
            timer->setSingleShot(true);
        }
        timer->disconnect();
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(action));
        timer->start(delayMs);
    }
    void cancel(const QString& key) {
        if (const auto it = timers_.find(key); it != timers_.end()) it->second->stop();
    }
    bool isPending(const QString& key) const {
        const auto it = timers_.find(key);
        return it != timers_.end() && it->second->isActive();
    }

private:
    std::unordered_map<QString, std::unique_ptr<QTimer>> timers_;
};

}  // namespace quendra
