// The baseline for the start-up benchmark: a bare Qt window that quits right
// after its first frame is painted, as `Quendra --exit-after-first-frame` does.
// With QUENDRA_STARTUP_TRACE=1 it marks the same steps as Quendra's trace.
#include <QApplication>

#include "first_frame_window.h"
#include "startup_trace.h"

namespace {

using quendra::engine::StartupTrace;

}  // namespace

int main(int argc, char** argv) {
    StartupTrace::mark("host main entered");
    QApplication app(argc, argv);
    StartupTrace::mark("QApplication made");
    FirstFrameWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(800, 720);
    window.show();
    StartupTrace::mark("window shown");
    return QApplication::exec();
}
