// Pictures drawn at device resolution: a logo made for a 2× screen has twice
// the pixels and crisper edges than one made at 1× and upscaled, and a card
// picture keeps the detail the screen can show.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "card_image.h"
#include "icons.h"
#include "pixmap_utils.h"

namespace quendra {
namespace {

const QString kLogo = QStringLiteral(":/assets/images/company_icon/KB.png");
const QString kSvgIcon = QStringLiteral(":/icons/search.svg");
constexpr int kHeight = 18;

// The pixmap drawn at its logical size at (0, 0) of a transparent image of
// device ratio `ratio`, as a widget of that ratio would show it.
QImage drawnAt(const QPixmap& pixmap, qreal ratio) {
    const int side = qRound(kHeight * ratio);
    QImage target(side, side, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, pixmap);
    return target;
}

// Pixels neither clear nor covered: the soft rim of a disc. A blurred rim is wide.
int softPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha > 24 && alpha < 231) ++count;
        }
    }
    return count;
}

TEST(PixmapUtils, PicturesHaveThePixelsOfTheirRatio) {
    loadAssets();
    struct Case {
        QString path;
        qreal ratio;
    };
    // Ratio 2 before ratio 1: the cache must tell them apart.
    const Case cases[] = {{kLogo, 2}, {kLogo, 1},    {kLogo, 1.5},
                          {kLogo, 3}, {kSvgIcon, 2}, {kSvgIcon, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " at " + std::to_string(c.ratio));
        const QPixmap pixmap = PixmapUtils::pictureToHeight(c.path, kHeight, c.ratio);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
        EXPECT_EQ(pixmap.height(), qRound(kHeight * c.ratio));
        // Both pictures are square.
        EXPECT_EQ(pixmap.width(), pixmap.height());
        EXPECT_EQ(PixmapUtils::logicalSize(pixmap), QSize(kHeight, kHeight));
    }
    EXPECT_TRUE(PixmapUtils::pictureToHeight(QStringLiteral(":/no/such.png"), kHeight, 2).isNull());
}

TEST(PixmapUtils, LogoAtTwiceIsSharperThanAnUpscaledOne) {
    const QImage sharp = drawnAt(PixmapUtils::pictureToHeight(kLogo, kHeight, 2), 2);
    const QImage upscaled = drawnAt(PixmapUtils::pictureToHeight(kLogo, kHeight, 1), 2);
    const int sharpRim = softPixels(sharp);
    const int blurredRim = softPixels(upscaled);
    EXPECT_GT(sharpRim, 0);
    EXPECT_LT(sharpRim * 4, blurredRim * 3) << sharpRim << " soft pixels vs " << blurredRim;
}

// A card picture with as many pixels as the frame has on a 2× screen keeps
// its one-pixel stripes; one scaled to the logical size first turns grey.
TEST(CardPicture, DrawnAtDeviceResolution) {
    constexpr qreal kRatio = 2;
    const CardImageLayout layout = cardImageLayout(false, true, CardImageOptions{});
    ASSERT_TRUE(layout.fill);
    const QRectF frame(0, 0, 100, 100 / layout.aspectRatio);
    const QSize devicePixels = (frame.size() * kRatio).toSize();
    QImage picture(devicePixels, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x) {
        const QRgb stripe = x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        for (int y = 0; y < picture.height(); ++y) picture.setPixel(x, y, stripe);
    }
    QImage target(devicePixels, QImage::Format_RGB32);
    target.setDevicePixelRatio(kRatio);
    target.fill(Qt::red);
    {
        QPainter painter(&target);
        paintCardPicture(painter, frame, layout, &picture);
    }
    // Along the middle row, away from the rounded corners and the border.
    const int y = target.height() / 2;
    int crispSteps = 0;
    const int from = target.width() / 4;
    const int to = target.width() * 3 / 4;
    for (int x = from; x < to; ++x) {
        const int step = qAbs(qGray(target.pixel(x, y)) - qGray(target.pixel(x + 1, y)));
        if (step > 200) ++crispSteps;
    }
    EXPECT_EQ(crispSteps, to - from);
}

}  // namespace
}  // namespace quendra
