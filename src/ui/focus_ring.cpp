#include "ui/focus_ring.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include "ui/style.h"

namespace quendra {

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
    owner->installEventFilter(this);
}

void FocusRing::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void FocusRing::follow() {
    if (!owner_) return;
    if (owner_->hasFocus()) {
        setGeometry(owner_->rect());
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
            case QEvent::FocusOut:
            case QEvent::Resize:
                follow();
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
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The application palette's highlight is the theme's primary colour.
    const QColor ring = colour.isValid() ? colour : widget.palette().color(QPalette::Highlight);
    painter.setPen(QPen(ring, style::kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    const double inset = style::kFocusRingInset + style::kFocusRingWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.restore();
}

}  // namespace quendra
