// The yardsticks' main window: quits right after its first frame is painted,
// as `Quendra --exit-after-first-frame` does, marking the same trace steps.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "startup_trace.h"

class FirstFrameWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override {
        QMainWindow::paintEvent(event);
        if (painted_) return;
        painted_ = true;
        quendra::engine::StartupTrace::mark("first frame painting");
        QTimer::singleShot(0, qApp, [] {
            quendra::engine::StartupTrace::mark("first frame painted");
            QApplication::quit();
        });
    }

private:
    bool painted_ = false;
};
