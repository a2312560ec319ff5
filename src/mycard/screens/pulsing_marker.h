// The pulsing dot of a timeline node in progress, and the ring every
// timeline marker is drawn with.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace quendra {

// A white disc inside a ring of the width and colour, fitted into box.
void drawRing(QPainter& painter, const QRectF& box, double width, const QColor& color);

// The dot of an achieved node in progress: a ring around a dot whose opacity
// follows a 1500 ms linear animation, forward and back without end. Only this
// widget repaints while it pulses, and only while some of it is on screen:
// hidden, scrolled out of view or in a minimised window it stands still.
class PulsingMarker : public QWidget {
    Q_OBJECT
public:
    PulsingMarker(QColor color, QWidget* parent = nullptr);
    double opacity() const { return opacity_; }
    bool isPulsing() const;
    // Some of it lies inside every ancestor of a shown, not minimised window.
    bool isOnScreen() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setValue(double v);
    // Starts or stops the animation as the marker comes into or leaves view.
    void followVisibility();
    void watchAncestors(bool watch);
    QColor color_;
    QVariantAnimation* animation_;
    QList<QPointer<QWidget>> ancestors_;  // watched for moves, resizes and window states
    double opacity_ = 0;
};

}  // namespace quendra
