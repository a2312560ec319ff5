/*
 * Keeps a transparent overlay on top of a scroll area's viewport. At each side where the
 * horizontal scroll bar is short of its end, it paints a fade band and a chevron. The scroll bar's
 * value and range signals and the viewport's resize, move and show events all run follow().
 * follow() re-fits the overlay to the viewport and shows it only while there is more to either
 * side.
 */
#include "scroll_edge_hint.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace quendra {
namespace hs = scroll_hint_style;

ScrollEdgeHint* ScrollEdgeHint::attach(QAbstractScrollArea* area, QColor background) {
    return new ScrollEdgeHint(area, std::move(background));
}

ScrollEdgeHint::ScrollEdgeHint(QAbstractScrollArea* area, QColor background)
    : QWidget(area), area_(area), background_(std::move(background)) {
    setObjectName(QStringLiteral("ScrollEdgeHint"));
    // Mouse events pass through to the viewport beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    QScrollBar* bar = area->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ScrollEdgeHint::follow);
    // A range change, such as the content growing wider, can make an edge appear or disappear
    // without the value moving.
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollEdgeHint::follow);
    area->viewport()->installEventFilter(this);
    follow();
}

bool ScrollEdgeHint::showsMoreLeft() const {
    return area_ && area_->horizontalScrollBar()->value() > area_->horizontalScrollBar()->minimum();
}

bool ScrollEdgeHint::showsMoreRight() const {
    return area_ && area_->horizontalScrollBar()->value() < area_->horizontalScrollBar()->maximum();
}

void ScrollEdgeHint::follow() {
    if (!area_) return;
    setGeometry(area_->viewport()->geometry());
    setVisible(showsMoreLeft() || showsMoreRight());
    // Raised each time so the overlay stays above the viewport, its sibling under the same area.
    raise();
    update();
}

bool ScrollEdgeHint::eventFilter(QObject* watched, QEvent* event) {
    if (area_ && watched == area_->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
         event->type() == QEvent::Show)) {
        follow();
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollEdgeHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = hs::kWidth;
    QColor clear = background_;
    clear.setAlpha(0);
    const auto edge = [&](bool right) {
        const QRectF band(right ? width() - w : 0, 0, w, height());
        QLinearGradient fade(band.topLeft(), band.topRight());
        // The band is solid background over the 40% nearest the edge and fades to clear toward the
        // middle. With a width of 28, that is about 11 solid pixels.
        fade.setColorAt(right ? 0 : 1, clear);
        fade.setColorAt(right ? 0.6 : 0.4, background_);
        fade.setColorAt(right ? 1 : 0, background_);
        painter.fillRect(band, fade);
        // A chevron pointing where the rest lies.
        const double a = hs::kArrowSize / 2.0;
        const QPointF tip(right ? width() - a : a, height() / 2.0);
        const double back = right ? -a : a;
        QPainterPath chevron;
        chevron.moveTo(tip.x() + back, tip.y() - a);
        chevron.lineTo(tip);
        chevron.lineTo(tip.x() + back, tip.y() + a);
        painter.setPen(QPen(QColor::fromRgba(hs::kArrowColor), hs::kArrowStroke, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
    };
    if (showsMoreLeft()) edge(false);
    if (showsMoreRight()) edge(true);
}

}  // namespace quendra
