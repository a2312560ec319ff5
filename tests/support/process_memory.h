// The test process's own memory, from /proc/self, for tests that show an
// endless or oversized answer costs no more than its cap.
#pragma once

#include <malloc.h>
#include <QByteArray>
#include <QFile>
#include <QString>

namespace quendra::testing {

// A line of /proc/self/status in KiB ("VmHWM" the peak, "VmRSS" the current
// resident memory); 0 when it cannot be read.
inline long statusKb(const QByteArray& name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':')) {
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

// Starts the peak over at the current resident memory, so that earlier tests
// of this process do not hide a peak of this one.
inline bool resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Bytes the allocator has handed out and not had back, over every arena and
// the blocks it maps on their own. Unlike the resident size it does not
// depend on when freed pages go back to the system.
inline long long heapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

}  // namespace quendra::testing
