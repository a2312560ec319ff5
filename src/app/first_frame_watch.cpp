/*
 * Waits for the first paint of the page that shownPage returns, by filtering paint events of every
 * widget in the application, then emits done exactly once. A single-shot timer reaches finish
 * after kLatestMs if no such paint comes, and done_ makes the later of the two paths do nothing.
 */
#include "first_frame_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "startup_trace.h"

namespace quendra {

FirstFrameWatch::FirstFrameWatch(std::function<QWidget*()> shownPage, QObject* parent)
    : QObject(parent), shownPage_(std::move(shownPage)) {
    QCoreApplication::instance()->installEventFilter(this);
    latest_.setSingleShot(true);
    connect(&latest_, &QTimer::timeout, this, &FirstFrameWatch::finish);
    latest_.start(kLatestMs);
}

bool FirstFrameWatch::eventFilter(QObject* watched, QEvent* event) {
    // Once the page has painted, every later paint passes straight through; the first widget paint
    // of any kind marks the window's frame only once.
    if (event->type() != QEvent::Paint || !watched->isWidgetType() || pagePainted_) return false;
    if (!windowPainted_) {
        windowPainted_ = true;
        engine::StartupTrace::mark("first frame painting");
    }
    QWidget* page = shownPage_();
    auto* widget = static_cast<QWidget*>(watched);
    if (page && (widget == page || page->isAncestorOf(widget))) {
        pagePainted_ = true;
        engine::StartupTrace::mark("first frame of the tab page painting");
        // Done once this paint and the rest of the frame are.
        QTimer::singleShot(0, this, [this] {
            engine::StartupTrace::mark("first frame of the tab page painted");
            finish();
        });
    }
    return false;
}

void FirstFrameWatch::finish() {
    if (done_) return;
    done_ = true;
    latest_.stop();
    // Taking the filter out ends the per-event check for the rest of the run.
    QCoreApplication::instance()->removeEventFilter(this);
    emit done();
}

}  // namespace quendra
