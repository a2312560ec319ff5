#include "advisor_widgets.h"

#include <QPainter>

#include "common_utils.h"
#include "palette.h"
#include "style.h"

namespace quendra {

AdvisorPanel::AdvisorPanel(QWidget* parent) : QWidget(parent) {}

void AdvisorPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = style::kHairlineWidth / 2.0;
    painter.setPen(QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth));
    painter.setBrush(QColor::fromRgba(palette::kWhite));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                            style::kPanelCornerRadius, style::kPanelCornerRadius);
}

}  // namespace quendra
