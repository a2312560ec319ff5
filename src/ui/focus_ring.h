// The ring that shows where the keyboard focus is. A control gets one with
// FocusRing::attach: it is drawn over the control and its children while the
// control has a focus that came from the keyboard (Tab, a shortcut, or any
// focus change after a key press). Controls that paint their own items (list rows, tabs)
// draw the ring around the focused item with paintFocusRing.
#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace quendra {

class FocusRing : public QWidget {
    Q_OBJECT
public:
    // A ring that follows `owner`'s focus and size; the theme's primary colour
    // unless another is given (controls filled with the primary colour).
    static FocusRing* attach(QWidget* owner, double cornerRadius = 0, QColor colour = QColor());

    void setCornerRadius(double radius);
    double cornerRadius() const { return cornerRadius_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusRing(QWidget* owner, double cornerRadius, QColor colour);
    void follow(bool shown);

    QPointer<QWidget> owner_;
    double cornerRadius_;
    QColor colour_;
};

// Draws the ring inside `box` (for an item that `widget` paints itself).
void paintFocusRing(QPainter& painter, const QWidget& widget, const QRectF& box,
                    double cornerRadius = 0, const QColor& colour = QColor());

}  // namespace quendra
