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
QPixmap catalogIconPixmap(CatalogIcon icon, const QColor& color, int size);

}  // namespace quendra
