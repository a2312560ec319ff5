/*
 * Builds a frameless horizontal QScrollArea for each case, attaches a ScrollEdgeHint and scrolls
 * to a position. It then checks which edges the hint reports, that the hint is visible only when
 * it reports one, and that it covers exactly the viewport. Its drawn arrows must darken only the
 * 14-pixel bands at the reported edges.
 */
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "palette.h"
#include "scroll_edge_hint.h"

namespace quendra {
namespace {

// A strip of `contentWidth` shown `viewWidth` wide, scrolled to `value` (-1: the end).
struct EdgeCase {
    const char* name;
    int viewWidth;
    int contentWidth;
    // A value of -1 stands for the bar's maximum, which is resolved after the window is exposed
    // and the scroll range is known.
    int value;
    bool left;
    bool right;
};

// The sign is there exactly where there is more to scroll to.
TEST(ScrollEdgeHintTest, ShowsTheEdgesBeyondWhichThereIsMore) {
    const EdgeCase cases[] = {
        {"fits", 400, 300, 0, false, false},
        {"wider, at the start", 300, 900, 0, false, true},
        {"wider, in the middle", 300, 900, 200, true, true},
        {"wider, at the end", 300, 900, -1, true, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea strip;
        strip.setFrameShape(QFrame::NoFrame);
        // Both bars are hidden, so the viewport spans the whole view width and the grab contains
        // no scroll bar pixels.
        strip.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setFixedSize(c.contentWidth, 40);
        strip.setWidget(content);
        strip.resize(c.viewWidth, 40);
        ScrollEdgeHint* hint = ScrollEdgeHint::attach(&strip, QColor::fromRgba(palette::kWhite));
        strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
        QScrollBar* bar = strip.horizontalScrollBar();
        // In the middle case, 200 lies inside the range 0 to 600 (900 content minus 300 view), so
        // there is more on both sides.
        bar->setValue(c.value < 0 ? bar->maximum() : c.value);
        EXPECT_EQ(hint->showsMoreLeft(), c.left);
        EXPECT_EQ(hint->showsMoreRight(), c.right);
        EXPECT_EQ(hint->isVisible(), c.left || c.right);
        EXPECT_EQ(hint->geometry(), strip.viewport()->geometry());
        if (!hint->isVisible()) continue;
        // Drawn: the arrow's grey shows at the edges with more, not in the middle.
        const QImage image = strip.grab().toImage();
        const auto greyish = [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    // Any pixel with a grey level under 200 on the white background counts as part
                    // of a drawn arrow.
                    if (qGray(image.pixel(x, y)) < 200) return true;
                }
            }
            return false;
        };
        EXPECT_EQ(greyish(0, 14), c.left);
        EXPECT_EQ(greyish(image.width() - 14, image.width()), c.right);
    }
}

}  // namespace
}  // namespace quendra
