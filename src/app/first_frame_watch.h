// The first frame that draws the shown page. Work the first frame does not
// need (the catalogue's first search, the connectivity watch, the tray) waits
// for it, and the start-up trace marks it.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace quendra {

class FirstFrameWatch : public QObject {
    Q_OBJECT
public:
    // A window that is never painted (started hidden or minimised) holds
    // nothing back for longer than this.
    static constexpr int kLatestMs = 5000;

    // shownPage: the page the first frame must draw, null until there is one.
    FirstFrameWatch(std::function<QWidget*()> shownPage, QObject* parent);

    bool isDone() const { return done_; }
    // Whether it was done by the frame rather than by the time limit.
    bool framePainted() const { return pagePainted_; }

signals:
    // Once: the first frame of the shown page has been painted, or kLatestMs
    // have passed without one.
    void done();

protected:
    // Listens to every object's paint events until then: a page covered by
    // opaque children is never sent one of its own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    std::function<QWidget*()> shownPage_;
    QTimer latest_;
    bool windowPainted_ = false;
    bool pagePainted_ = false;
    bool done_ = false;
};

}  // namespace quendra
