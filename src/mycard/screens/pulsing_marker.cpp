/*
 * Draws the ring shared by the timeline markers and runs the pulsing marker. A looping
 * QVariantAnimation runs from 0 to 1 and back. setValue maps each value to an opacity through
 * timeline_rules::pulseOpacity and repaints only when the 8-bit alpha changes. While the marker is
 * shown it filters the events of each ancestor up to its window. On moves, resizes, window state
 * changes and reparenting it starts or stops the animation, depending on whether any of its
 * rectangle survives clipping by every ancestor.
 */
#include "pulsing_marker.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "my_card_detail_style.h"
#include "timeline_rules.h"

namespace quendra {
namespace ms = mycard_style;

void drawRing(QPainter& painter, const QRectF& box, double width, const QColor& color) {
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::white);
    // The pen straddles the path, so the ellipse is inset by half the width to keep the whole
    // stroke inside box.
    const double inset = width / 2.0;
    painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
}

// --- PulsingMarker -------------------------------------------------------------

PulsingMarker::PulsingMarker(QColor color, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("PulsingMarker"));
    setFixedSize(ms::kMarkerSize, ms::kMarkerSize);
    // It paints its whole square, so a pulse repaints nothing beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Forward over the first half, back over the second: 1500 ms each way.
    animation_->setDuration(2 * ms::kPulseMs);
    animation_->setKeyValueAt(0, 0.0);
    animation_->setKeyValueAt(0.5, 1.0);
    animation_->setKeyValueAt(1, 0.0);
    animation_->setEasingCurve(QEasingCurve::Linear);
    // A loop count of -1 repeats until stop().
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setValue(value.toDouble()); });
}

bool PulsingMarker::isPulsing() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void PulsingMarker::setValue(double v) {
    const double opacity = timeline_rules::pulseOpacity(v);
    // Most of the cycle the dot is fully hidden or fully shown: nothing to repaint.
    if (qRound(opacity * 255) == qRound(opacity_ * 255)) return;
    opacity_ = opacity;
    update();
}

bool PulsingMarker::isOnScreen() const {
    if (!isVisible()) return false;
    const QWidget* top = window();
    // A minimised window counts as off-screen even though its widgets stay visible.
    if (top->isMinimized()) return false;
    // Its rectangle, clipped by every ancestor on the way up to the window.
    QRect area = rect();
    for (const QWidget* w = this; w != top; w = w->parentWidget()) {
        // Moves the rectangle into the parent's coordinates before clipping it by the parent's
        // rectangle.
        area.translate(w->pos());
        area &= w->parentWidget()->rect();
        if (area.isEmpty()) return false;
    }
    return true;
}

void PulsingMarker::followVisibility() {
    const bool onScreen = isOnScreen();
    if (onScreen && !isPulsing()) {
        animation_->start();
    } else if (!onScreen && isPulsing()) {
        animation_->stop();
    }
}

void PulsingMarker::watchAncestors(bool watch) {
    // Drops the filters of the previous chain first, so no ancestor is filtered twice; QPointer
    // skips ancestors already destroyed.
    for (const QPointer<QWidget>& ancestor : std::as_const(ancestors_)) {
        if (ancestor) ancestor->removeEventFilter(this);
    }
    ancestors_.clear();
    if (!watch) return;
    // Scrolling moves an ancestor, not the marker: watch the whole chain.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        ancestors_.append(w);
        // Stops at the window; nothing beyond it is watched.
        if (w->isWindow()) break;
    }
}

bool PulsingMarker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            followVisibility();
            break;
        case QEvent::ParentChange:
            // A reparented ancestor changes the chain, so it is rebuilt, but only while the marker
            // is visible.
            watchAncestors(isVisible());
            followVisibility();
            break;
        default:
            break;
    }
    // Never consumes the event; the ancestors still handle it.
    return QWidget::eventFilter(watched, event);
}

void PulsingMarker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchAncestors(true);
    followVisibility();
}

void PulsingMarker::hideEvent(QHideEvent* event) {
    // While hidden there are no filters and no animation until the next showEvent.
    watchAncestors(false);
    animation_->stop();
    QWidget::hideEvent(event);
}

void PulsingMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers the whole square, as WA_OpaquePaintEvent requires.
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRing(painter, QRectF(rect()), ms::kRingWidth, color_);
    // At zero opacity only the ring is drawn.
    if (opacity_ <= 0) return;
    painter.setOpacity(opacity_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    // The dot is kPulseDotShare of the marker size, centred inside the ring.
    const double dot = ms::kMarkerSize * ms::kPulseDotShare;
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(dot, dot))
                            .translated((ms::kMarkerSize - dot) / 2, (ms::kMarkerSize - dot) / 2));
}

}  // namespace quendra
