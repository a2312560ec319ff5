// The company logos of the option panel and the tag cloud on a 2× screen:
// drawn from a pixmap with the screen's pixels, not a 1× one upscaled. The
// checks run in a child program whose screens have ratio 2 (the offscreen
// platform honours QT_SCALE_FACTOR, which must be set before the
// application starts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <functional>
#include <memory>

#include "catalog_style.h"
#include "pixmap_utils.h"
#include "search_option.h"
#include "search_option_panel.h"
#include "support/child_test.h"

namespace quendra {
namespace {

constexpr qreal kRatio = 2;

SearchOption firstCompany() {
    const auto catalogue = SearchOption::catalogue();
    for (const SearchOption& option : catalogue.at(0)) {
        if (!option.isCategoryTitle) return option;
    }
    return {};
}

struct Match {
    int difference = 255;
    QPoint at;
};

// The place of the logo in the shot where the largest colour difference on
// the logo's opaque pixels (its disc and lettering) is smallest: 0 where the
// shot holds the logo pixel for pixel.
Match bestMatch(const QImage& shot, const QImage& logo) {
    Match best;
    for (int top = 0; top + logo.height() <= shot.height(); ++top) {
        for (int left = 0; left + logo.width() <= shot.width(); ++left) {
            int worst = 0;
            for (int y = 0; y < logo.height() && worst < best.difference; ++y) {
                for (int x = 0; x < logo.width(); ++x) {
                    const QRgb want = logo.pixel(x, y);
                    if (qAlpha(want) != 255) continue;
                    const QRgb got = shot.pixel(left + x, top + y);
                    worst = std::max({worst, qAbs(qRed(want) - qRed(got)),
                                      qAbs(qGreen(want) - qGreen(got)),
                                      qAbs(qBlue(want) - qBlue(got))});
                }
            }
            if (worst < best.difference) best = {worst, QPoint(left, top)};
        }
    }
    return best;
}

TEST(SharpLogos, DrawnAtTheScreensRatio) {
    if (!quendra::testing::runInChildWith(
            {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")}}))
        return;
    ASSERT_EQ(qApp->devicePixelRatio(), kRatio);
    const SearchOption company = firstCompany();
    ASSERT_EQ(company.category, SearchOptionCategory::company);
    const QImage logo = PixmapUtils::pictureToHeight(QStringLiteral(":/") + company.iconPath,
                                                     catalog_style::kCompanyLogoHeight, kRatio)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(logo.height(), catalog_style::kCompanyLogoHeight * kRatio);

    SearchOption selected = company;
    selected.isSelected = true;
    struct Case {
        std::function<std::unique_ptr<QWidget>()> make;
        bool centred;
    };
    const Case cases[] = {
        {[&] { return std::make_unique<SearchOptionButton>(company); }, true},
        {[&] { return std::make_unique<SearchOptionButton>(selected); }, true},
        {[&] { return std::make_unique<SearchOptionTag>(selected, true, true); }, false},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QWidget> widget = c.make();
        SCOPED_TRACE(widget->metaObject()->className());
        widget->resize(widget->sizeHint());
        const QPixmap shot = widget->grab();
        ASSERT_EQ(shot.devicePixelRatio(), kRatio);
        const Match match = bestMatch(shot.toImage().convertToFormat(QImage::Format_ARGB32), logo);
        EXPECT_LE(match.difference, 1);
        if (c.centred) {
            // Placed by its logical size: in the middle of the button.
            const int logoCentre = match.at.x() + logo.width() / 2;
            EXPECT_NEAR(logoCentre, shot.width() / 2, 2 * kRatio);
        }
    }
}

}  // namespace
}  // namespace quendra
