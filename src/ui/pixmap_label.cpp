/*
 * Draws the label's pixmap itself. Each paint fetches the pixmap from the maker at the current
 * device pixel ratio and places it by its logical size within the contents rectangle.
 */
#include "pixmap_label.h"

#include <QPainter>
#include <QStyle>

#include "icons.h"
#include "pixmap_utils.h"

namespace quendra {

PixmapLabel::PixmapLabel(Maker maker, QWidget* parent) : QLabel(parent), maker_(std::move(maker)) {
    // The label's own pixmap gives it its size hint.
    setPixmap(maker_(devicePixelRatioF()));
}

PixmapLabel* PixmapLabel::icon(const QString& name, const QColor& color, int size,
                               QWidget* parent) {
    // Captures the name, colour and size by value, since the maker is called long after this
    // returns.
    return new PixmapLabel(
        [name, color, size](qreal ratio) { return Icons::pixmap(name, color, size, ratio); },
        parent);
}

void PixmapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QPixmap pixmap = maker_(devicePixelRatioF());
    if (pixmap.isNull()) return;
    // Mirrors left and right alignment in right-to-left layouts.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const QRect placed = QStyle::alignedRect(layoutDirection(), align,
                                             PixmapUtils::logicalSize(pixmap), contentsRect());
    painter.drawPixmap(placed.topLeft(), pixmap);
}

}  // namespace quendra
