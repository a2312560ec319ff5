/*
 * Draws the advisor screens' rounded white panel, and reads the theme colour and the card-image
 * orientation. Both readers use the app's preferences only while BoxStore has the "app" box open.
 * Before then they fall back to theme 0's colours and to portrait images.
 */
#include "advisor_widgets.h"

#include <QPainter>

#include "app_utils.h"
#include "box_store.h"
#include "common_utils.h"
#include "style.h"
#include "theme.h"

namespace quendra {
namespace {
bool preferencesOpen() {
    return BoxStore::instance().box(QStringLiteral("app")) != nullptr;
}
}  // namespace

AdvisorPanel::AdvisorPanel(QWidget* parent) : QWidget(parent) {}

void AdvisorPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half the pen width keeps the whole stroke inside the widget.
    const double inset = style::kHairlineWidth / 2.0;
    painter.setPen(QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth));
    painter.setBrush(QColor::fromRgba(palette::kWhite));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                            style::kPanelCornerRadius, style::kPanelCornerRadius);
}

QColor advisorPrimaryColor() {
    const ThemeData theme =
        preferencesOpen() ? AppUtils::shared().getThemeData() : themeColoursFor(0);
    return theme.primary;
}

bool advisorUsesPortraitCardImage() {
    return preferencesOpen() ? AppUtils::shared().getUsePortraitCardImage() : true;
}

}  // namespace quendra
