#include "no_thumb_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextEdit>

namespace quendra {

void NoThumbScrollBehavior::install() {
    static NoThumbScrollBehavior* behavior = nullptr;
    if (behavior) return;
    behavior = new NoThumbScrollBehavior(qApp);
    qApp->installEventFilter(behavior);
}

void NoThumbScrollBehavior::applyTo(QAbstractScrollArea* area) {
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Editable text keeps the mouse for selecting.
    auto* text = qobject_cast<QTextEdit*>(area);
    auto* plain = qobject_cast<QPlainTextEdit*>(area);
    if ((text && !text->isReadOnly()) || (plain && !plain->isReadOnly())) return;
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    // Presses go through at once. A held-back press is replayed by the gesture
    // at device-pixel coordinates, so at a scale factor of 2 it landed on
    // whatever lay at twice the position (a row instead of an option).
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    scroller->setScrollerProperties(properties);
}

bool NoThumbScrollBehavior::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(watched)) applyTo(area);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quendra
