/*
 * Draws the catalogue's three line icons with QPainter. paintCatalogIcon maps a 24-unit design
 * grid onto the given box and strokes or fills the chosen shape. catalogIconPixmap renders one
 * icon onto a transparent pixmap at a given device pixel ratio, using the same painting function.
 */
#include "catalog_icons.h"

#include <QGuiApplication>
#include <QPainterPath>

namespace quendra {

void paintCatalogIcon(QPainter& painter, CatalogIcon icon, const QRectF& box, const QColor& color) {
    // Drawn on a 24-unit grid like the other line icons.
    constexpr double kGrid = 24;
    // save and restore keep the translate, the scale and the render hint from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Maps grid units onto the box, so a 48-pixel box doubles every coordinate and the pen width
    // too; a non-square box stretches the icon.
    painter.scale(box.width() / kGrid, box.height() / kGrid);
    switch (icon) {
        case CatalogIcon::close: {
            QPen pen(color, 2.2);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(6, 6), QPointF(18, 18));
            painter.drawLine(QPointF(18, 6), QPointF(6, 18));
            break;
        }
        case CatalogIcon::arrowUpward: {
            QPen pen(color, 2.2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.drawLine(QPointF(12, 5), QPointF(12, 20));
            QPainterPath head;
            head.moveTo(5, 12);
            head.lineTo(12, 5);
            head.lineTo(19, 12);
            painter.drawPath(head);
            break;
        }
        case CatalogIcon::arrowDropDown: {
            QPainterPath triangle;
            triangle.moveTo(7, 10);
            triangle.lineTo(17, 10);
            triangle.lineTo(12, 15);
            triangle.closeSubpath();
            painter.fillPath(triangle, color);
            break;
        }
    }
    painter.restore();
}

QPixmap catalogIconPixmap(CatalogIcon icon, const QColor& color, int size, qreal devicePixelRatio) {
    // A ratio of 0 or less falls back to the application's ratio, or to 1 when there is no
    // application object.
    const qreal ratio =
        devicePixelRatio > 0 ? devicePixelRatio : (qApp ? qApp->devicePixelRatio() : 1.0);
    // The pixmap is sized in device pixels, at least 1×1; for example, size 24 at ratio 2 gives
    // 48×48. setDevicePixelRatio lets the painting below still use logical units.
    QPixmap pixmap(qMax(1, qRound(size * ratio)), qMax(1, qRound(size * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintCatalogIcon(painter, icon, QRectF(0, 0, size, size), color);
    return pixmap;
}

}  // namespace quendra
