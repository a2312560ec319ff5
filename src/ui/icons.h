// The application's line icons (SVG resources under :/icons), drawn in any colour.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quendra {

// Registers the compiled-in icons and logos (:/icons, :/images); every
// reader of them calls it first. Cheap after the first call.
void loadAssets();

class Icons {
public:
    // The icon `name` (file name without extension) as a square pixmap of
    // `size` logical pixels in `color`; a null pixmap when there is no such icon.
    static QPixmap pixmap(const QString& name, const QColor& color, int size,
                          qreal devicePixelRatio = 0);
    static QIcon icon(const QString& name, const QColor& color, int size);
};

}  // namespace quendra
