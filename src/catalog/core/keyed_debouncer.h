// Debounce timers by key: a call with the same key within the delay replaces
// the pending one, so only the last action of a burst runs.
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

namespace quendra {

class KeyedDebouncer {
public:
    static void debounce(const QString& key, int delayMs, std::function<void()> action) {
        QPointer<QTimer>& timer = timers()[key];
        if (!timer) {
            timer = new QTimer(qApp);
            timer->setSingleShot(true);
        }
        timer->disconnect();
        QObject::connect(timer, &QTimer::timeout, timer, std::move(action));
        timer->start(delayMs);
    }
    static void cancel(const QString& key) {
        if (QTimer* timer = timers().value(key)) timer->stop();
    }
    static bool isPending(const QString& key) {
        QTimer* timer = timers().value(key);
        return timer && timer->isActive();
    }

private:
    static QHash<QString, QPointer<QTimer>>& timers() {
        static QHash<QString, QPointer<QTimer>> map;
        return map;
    }
};

}  // namespace quendra
