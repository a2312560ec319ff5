// A pixmap label on a desktop of two screens, at ratio 1 and 2: on each it
// shows the icon made for that screen's pixels, not one made for the other.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "icons.h"
#include "pixmap_label.h"
#include "support/child_test.h"

namespace quendra {
namespace {

constexpr int kIconSize = 24;

// Two screens side by side for the offscreen platform.
constexpr char kScreens[] = R"({"screens": [
    {"name": "one", "x": 0, "y": 0, "width": 800, "height": 600,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "two", "x": 800, "y": 0, "width": 800, "height": 600,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})";

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                                qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

TEST(PixmapLabel, ShowsTheIconMadeForItsScreen) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kScreens);
    file.close();
    if (!quendra::testing::runInChildWith({{QStringLiteral("QT_QPA_PLATFORM"),
                                            QStringLiteral("offscreen:configfile=") + config}}))
        return;

    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    for (QScreen* screen : screens) {
        const qreal ratio = screen->devicePixelRatio();
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        QWidget window;
        PixmapLabel* label =
            PixmapLabel::icon(QStringLiteral("search"), Qt::black, kIconSize, &window);
        label->setGeometry(0, 0, kIconSize, kIconSize);
        window.setGeometry(QRect(screen->geometry().topLeft() + QPoint(20, 20), QSize(60, 60)));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(label->devicePixelRatioF(), ratio);
        EXPECT_EQ(label->sizeHint(), QSize(kIconSize, kIconSize));

        const QImage shot =
            label->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage icon = Icons::pixmap(QStringLiteral("search"), Qt::black, kIconSize, ratio)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shot.size(), icon.size());
        // The grab holds the window's background; the icon leaves its corners clear.
        ASSERT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        QImage expected(icon.size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        expected.fill(shot.pixelColor(0, 0));
        QPainter(&expected).drawImage(0, 0, icon);
        EXPECT_LE(largestDifference(shot, expected), 1);
    }
}

}  // namespace
}  // namespace quendra
