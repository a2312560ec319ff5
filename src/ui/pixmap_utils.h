// Pixmaps made for the device they are drawn on: as many pixels as the
// screen has, so a 2× screen shows them sharp instead of upscaled.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace quendra {

class PixmapUtils {
public:
    // The picture at `path` (a resource or file; SVG or raster) `height`
    // logical pixels high, keeping its aspect ratio, made at `devicePixelRatio`
    // (an SVG is rendered at that size, a raster picture scaled smoothly from
    // its own pixels). A null pixmap when there is no such picture. Cached.
    static QPixmap pictureToHeight(const QString& path, int height, qreal devicePixelRatio);
    // The size a pixmap covers on the screen, in logical pixels, rounded up so
    // that a layout never cuts it.
    static QSize logicalSize(const QPixmap& pixmap);
};

}  // namespace quendra
