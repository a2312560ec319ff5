/*
 * Shows a ring over a control only while the control holds focus that came from the keyboard. One
 * application-wide filter records whether the last input was a key press or a mouse or touch
 * press. Each ring filters its owner's events and calls follow() on focus in, focus out and
 * resize, which fits it to the owner and shows or hides it. The ring ignores the mouse and never
 * takes focus, so it only paints. paintFocusRing draws the ring both for this widget and for
 * controls that paint their own items.
 */
#include "focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPen>

#include "style.h"

namespace quendra {
namespace {

// Whether the user's last input was a key: the ring marks keyboard focus, not
// the focus a click or a page change leaves behind.
class LastInput : public QObject {
public:
    // The filter is made and installed on the first call and is parented to the application, so it
    // lives as long as the application does. Later calls only read the flag.
    static bool wasKeyboard() {
        static LastInput* watcher = [] {
            auto* made = new LastInput(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        return watcher->keyboard_;
    }

protected:
    // Only key, mouse-button and touch presses change the flag. Every event is passed on to the
    // base class, so the filter watches and blocks nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                keyboard_ = true;
                break;
            case QEvent::MouseButtonPress:
            case QEvent::TouchBegin:
                keyboard_ = false;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    bool keyboard_ = false;
};

// Tab, Backtab and shortcut focus count as keyboard focus even when the last recorded input was a
// click.
bool isKeyboardReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

}  // namespace

FocusRing* FocusRing::attach(QWidget* owner, double cornerRadius, QColor colour) {
    return new FocusRing(owner, cornerRadius, std::move(colour));
}

FocusRing::FocusRing(QWidget* owner, double cornerRadius, QColor colour)
    : QWidget(owner), owner_(owner), cornerRadius_(cornerRadius), colour_(std::move(colour)) {
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    LastInput::wasKeyboard();  // starts watching
    owner->installEventFilter(this);
}

void FocusRing::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void FocusRing::follow(bool shown) {
    if (!owner_) return;
    // The geometry is refitted even when the ring hides, so the ring already has the owner's size
    // the next time it shows.
    setGeometry(owner_->rect());
    if (shown && owner_->hasFocus()) {
        // Raised above the owner's other children so they cannot paint over the ring.
        raise();
        show();
    } else {
        hide();
    }
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_) {
        switch (event->type()) {
            case QEvent::FocusIn:
                follow(LastInput::wasKeyboard() ||
                       isKeyboardReason(static_cast<QFocusEvent*>(event)->reason()));
                break;
            case QEvent::FocusOut:
                follow(false);
                break;
            case QEvent::Resize:
                // A resize refits the ring but keeps it shown or hidden as it was.
                follow(isVisible());
                break;
            case QEvent::ChildAdded:
                // A child added later would cover the ring.
                if (isVisible()) raise();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFocusRing(painter, *this, rect(), cornerRadius_, colour_);
}

void paintFocusRing(QPainter& painter, const QWidget& widget, const QRectF& box,
                    double cornerRadius, const QColor& colour) {
    // save and restore leave the caller's pen, brush and render hints as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The application palette's highlight is the theme's primary colour.
    const QColor ring = colour.isValid() ? colour : widget.palette().color(QPalette::Highlight);
    painter.setPen(QPen(ring, style::kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on the path, so half the pen width is added to the inset. If the width
    // were 2 and the inset 1, the path would sit 2 px inside the box and the stroke's outer edge 1
    // px inside it.
    const double inset = style::kFocusRingInset + style::kFocusRingWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.restore();
}

}  // namespace quendra
