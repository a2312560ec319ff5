/*
 * Renders Panel widgets into images over the page background and checks three pixels for each
 * border and corner-radius setting: the left edge, the centre and a corner. A second test checks
 * how the constructor's title argument decides whether a body layout, a title label and a note
 * exist, and where the layout puts them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "metrics.h"
#include "panel.h"
#include "style.h"

using namespace quendra;

namespace {

// The panel drawn over the page background, as a screen shows it.
QImage shot(Panel& panel, QSize size) {
    // Resizing before rendering gives the panel its final geometry, and render then paints the
    // panel and its children onto the image at the origin.
    panel.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    // Filling the image with the page colour first lets a rounded corner, which the panel leaves
    // unpainted, show that colour at pixel (1, 1).
    image.fill(QColor::fromRgba(style::kPageBackground));
    QPainter painter(&image);
    panel.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(Panel, DrawsTheWhiteRoundedShapeWithOrWithoutItsBorder) {
    struct Case {
        const char* name;
        double radius;
        bool border;
        QRgb leftEdge;  // the middle of the left edge
    };
    const Case cases[] = {
        {"bordered", metrics::kPanelCornerRadius, true, style::kHairlineColor},
        {"borderless", 8, false, style::kPanelFill},
        {"square corners", 0, true, style::kHairlineColor},
    };
    for (const Case& c : cases) {
        Panel panel;
        panel.setCornerRadius(c.radius);
        panel.setBorderVisible(c.border);
        const QImage image = shot(panel, QSize(120, 60));
        // Pixel (0, 30) is the vertical middle of the 60-high panel's left edge: the hairline
        // colour when bordered, the fill colour when not.
        EXPECT_EQ(image.pixel(0, 30), c.leftEdge) << c.name;
        EXPECT_EQ(image.pixel(60, 30), style::kPanelFill) << c.name;
        // A rounded corner leaves the page showing; a square one covers it.
        const QRgb corner = image.pixel(1, 1);
        if (c.radius > 0) {
            EXPECT_EQ(corner, style::kPageBackground) << c.name;
        } else {
            EXPECT_NE(corner, style::kPageBackground) << c.name;
        }
    }
}

TEST(Panel, ATitleGivesATitleLineAboveTheBody) {
    Panel bare;
    EXPECT_EQ(bare.body(), nullptr);
    EXPECT_EQ(bare.title(), nullptr);

    // An explicit null title still builds a body layout but no title label, unlike the
    // default-constructed panel, which has neither.
    Panel untitled{QString()};
    ASSERT_NE(untitled.body(), nullptr);
    EXPECT_EQ(untitled.title(), nullptr);
    EXPECT_EQ(untitled.body()->count(), 0);

    Panel titled(QStringLiteral("카테고리별 지출"));
    ASSERT_NE(titled.body(), nullptr);
    ASSERT_NE(titled.title(), nullptr);
    EXPECT_EQ(titled.title()->text(), QStringLiteral("카테고리별 지출"));
    EXPECT_EQ(titled.title()->textFormat(), Qt::PlainText);
    // The note waits for its owner.
    ASSERT_NE(titled.note(), nullptr);
    EXPECT_TRUE(titled.note()->isHidden());
    auto* part = new QLabel(QStringLiteral("내용"));
    titled.body()->addWidget(part);
    titled.resize(300, 200);
    titled.show();
    titled.note()->setText(QStringLiteral("총 1,000원"));
    titled.note()->show();
    // Activating the layout places the children now, so the checks below see final geometry: title
    // above the body's first widget, note right of the title, body inset by the padding.
    titled.layout()->activate();
    EXPECT_LT(titled.title()->geometry().bottom(), part->geometry().top());
    EXPECT_LT(titled.title()->geometry().right(), titled.note()->geometry().left());
    EXPECT_GE(part->geometry().left(), metrics::kPanelPadding);
}

}  // namespace
