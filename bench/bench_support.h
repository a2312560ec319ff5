// What several widget benchmarks share: running the event loop until a
// condition holds, and the median of measured runs.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace quendra::bench {

// Runs the event loop until the condition holds (at most five seconds).
template <typename Condition>
bool waitFor(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace quendra::bench
