// Small line icons of the catalogue drawn with the painter: the close cross,
// the upward arrow and the drop-down triangle.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

namespace quendra {

enum class CatalogIcon { close, arrowUpward, arrowDropDown };

void paintCatalogIcon(QPainter& painter, CatalogIcon icon, const QRectF& box, const QColor& color);
// Made at `devicePixelRatio` (the application's when 0).
QPixmap catalogIconPixmap(CatalogIcon icon, const QColor& color, int size,
                          qreal devicePixelRatio = 0);

}  // namespace quendra
