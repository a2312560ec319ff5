/*
 * Loads pictures at a given logical height for a device pixel ratio, keeping one cached pixmap per
 * path, height and ratio. Also converts a pixmap back to the logical size it covers.
 */
#include "pixmap_utils.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include "icons.h"

namespace quendra {

namespace {

// Pixel counts divided by the ratio come out a hair above a whole number.
constexpr double kRoundingSlack = 1e-6;

QImage renderSvgToHeight(const QString& path, int pixels) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    const QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty()) return {};
    // Width follows the aspect ratio: a 100×50 SVG at 36 pixels high becomes 72 wide. The width is
    // at least 1 for a very narrow picture.
    const int width = qMax(1, qRound(pixels * natural.width() / natural.height()));
    QImage image(width, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, pixels));
    return image;
}

}  // namespace

QPixmap PixmapUtils::pictureToHeight(const QString& path, int height, qreal devicePixelRatio) {
    if (height <= 0) return {};
    if (devicePixelRatio <= 0) devicePixelRatio = 1;
    const QString key = QStringLiteral("%1|%2|%3").arg(path).arg(height).arg(devicePixelRatio);
    static QHash<QString, QPixmap> cache;
    // Null results are cached as well, so a path that fails to load is not tried again for that
    // key.
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

    loadAssets();
    // For example, height 24 at ratio 1.5 gives 36 device pixels.
    const int pixels = qMax(1, qRound(height * devicePixelRatio));
    QImage image;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        image = renderSvgToHeight(path, pixels);
    } else if (image.load(path)) {
        image = image.scaledToHeight(pixels, Qt::SmoothTransformation);
    }
    QPixmap result = QPixmap::fromImage(image);
    if (!result.isNull()) result.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, result);
    return result;
}

QSize PixmapUtils::logicalSize(const QPixmap& pixmap) {
    const QSizeF size = pixmap.deviceIndependentSize();
    // Subtracting the slack lets 24.0000001 round up to 24 rather than 25, while a real fraction
    // still rounds up.
    return {qCeil(size.width() - kRoundingSlack), qCeil(size.height() - kRoundingSlack)};
}

}  // namespace quendra
