/*
 * Renders SVG icons from the resources into pixmaps of a requested colour, logical size and pixel
 * ratio. Each result is cached for the life of the process, keyed by those four values. The
 * resources are registered once, before the first render that needs them.
 */
#include "icons.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library, whose registration the linker
// would drop unless something refers to it.
static void registerAssetResources() {
    Q_INIT_RESOURCE(assets);
}

namespace quendra {

void loadAssets() {
    // The comma expression registers the resources inside the static's initialiser, so
    // registration runs only on the first call.
    static const bool registered = (registerAssetResources(), true);
    Q_UNUSED(registered);
}

QPixmap Icons::pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    // A ratio of zero or less means the application's ratio, or 1.0 when no application exists. It
    // is resolved before the key is built, so the key holds the real ratio.
    if (devicePixelRatio <= 0) devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(name, color.name(QColor::HexArgb))
                            .arg(size)
                            .arg(devicePixelRatio);
    static QHash<QString, QPixmap> cache;
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

    loadAssets();
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    // Failures are not cached, so every call for a missing icon or a non-positive size loads the
    // SVG again.
    if (!renderer.isValid() || size <= 0) return {};
    // The size in physical pixels, at least 1: size 24 at ratio 1.5 gives 36.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // The drawings are black; their coverage becomes the requested colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    QPixmap result = QPixmap::fromImage(image);
    // With this set, a 36-pixel image at ratio 1.5 lays out as 24 logical pixels.
    result.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, result);
    return result;
}

QIcon Icons::icon(const QString& name, const QColor& color, int size) {
    return QIcon(pixmap(name, color, size));
}

}  // namespace quendra
