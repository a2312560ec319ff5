/*
 * Paints a rounded rectangle in the panel fill, with an optional hairline border, behind whatever
 * the owner or the titled constructor puts in it. The titled constructor builds a padded column
 * whose first row holds the title and a hidden note. The setters only store a value and repaint,
 * so they can be called in any order.
 */
#include "panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "shared_widgets.h"
#include "style.h"

namespace quendra {

// No layout is made, so body(), title() and note() stay null.
Panel::Panel(QWidget* parent) : QWidget(parent) {}

Panel::Panel(const QString& title, QWidget* parent)
    : QWidget(parent), body_(new QVBoxLayout(this)) {
    body_->setContentsMargins(metrics::kPanelPadding, metrics::kPanelVerticalPadding,
                              metrics::kPanelPadding, metrics::kPanelVerticalPadding);
    body_->setSpacing(metrics::kPanelTitleGap);
    // Returns with the column already made but title_ and note_ still null.
    if (title.isEmpty()) return;
    auto* line = new QHBoxLayout;
    line->setSpacing(metrics::kPanelTitleNoteGap);
    title_ =
        makeLabel(title, metrics::kPanelTitleFontSize, style::kWeightBold, style::kTitleText, this);
    title_->setWordWrap(true);
    line->addWidget(title_, 1);
    note_ = makeLabel(QString(), metrics::kPanelNoteFontSize, style::kWeightMedium,
                      style::kNoteText, this);
    note_->hide();
    line->addWidget(note_, 0, Qt::AlignRight | Qt::AlignVCenter);
    body_->addLayout(line);
}

void Panel::setCornerRadius(double radius) {
    radius_ = radius;
    update();
}

void Panel::setBorderVisible(bool visible) {
    border_ = visible;
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the stroke width keeps the hairline, which is centred on the path, inside the widget
    // instead of half clipped at its edge.
    const double inset = border_ ? metrics::kHairlineWidth / 2.0 : 0;
    painter.setPen(border_ ? QPen(QColor::fromRgba(style::kHairlineColor), metrics::kHairlineWidth)
                           : QPen(Qt::NoPen));
    painter.setBrush(QColor::fromRgba(style::kPanelFill));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_,
                            radius_);
}

}  // namespace quendra
