// The scroll behaviour of the whole application: every scroll area scrolls by
// dragging with the mouse (as with touch and stylus) and draws no scroll bars.
#pragma once

#include <QObject>

class QAbstractScrollArea;

namespace quendra {

class NoThumbScrollBehavior : public QObject {
    Q_OBJECT
public:
    // Watches every widget of the application from now on.
    static void install();
    static void applyTo(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace quendra
