/*
 * Builds the parts of a grouped settings list. The switch is a checkable button whose track colour
 * and knob position both follow one animation value, 0 for off and 1 for on. A tile lays out an
 * optional icon, a title, an optional description and an optional trailing widget on a tap area. A
 * tile without an action neither takes presses nor paints press feedback. A section stacks tiles
 * over the separator colour, which shows only around and between them.
 */
#include "settings_list.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "focus_ring.h"
#include "pixmap_label.h"
#include "settings_style.h"
#include "style.h"

namespace quendra {

// --- SettingsSwitch ----------------------------------------------------------

SettingsSwitch::SettingsSwitch(bool value, const QColor& activeColor, QWidget* parent)
    : QAbstractButton(parent), activeColor_(activeColor), slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SettingsSwitch"));
    setCheckable(true);
    setChecked(value);
    setCursor(Qt::PointingHandCursor);
    // The size is fixed to the hint, so layouts never stretch the drawn pill.
    setFixedSize(sizeHint());
    FocusRing::attach(this, settings_style::kSwitchHeight / 2.0);
    slide_->setDuration(settings_style::kSwitchAnimationMs);
    // Start and end are equal, so at rest the value is the current state until a toggle animates
    // it.
    slide_->setStartValue(value ? 1.0 : 0.0);
    slide_->setEndValue(value ? 1.0 : 0.0);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize SettingsSwitch::sizeHint() const {
    return {settings_style::kSwitchWidth, settings_style::kSwitchHeight};
}

// This runs on each setChecked, so a change made in code makes the knob jump to the new end
// without sliding.
void SettingsSwitch::checkStateSet() {
    slide_->stop();
    slide_->setStartValue(isChecked() ? 1.0 : 0.0);
    slide_->setEndValue(isChecked() ? 1.0 : 0.0);
    update();
}

void SettingsSwitch::nextCheckState() {
    // After the base toggle, isChecked() is already the new state, so turning on slides from 0.0
    // to 1.0. These values replace the jump that checkStateSet made during that toggle.
    QAbstractButton::nextCheckState();
    slide_->stop();
    slide_->setStartValue(isChecked() ? 0.0 : 1.0);
    slide_->setEndValue(isChecked() ? 1.0 : 0.0);
    slide_->start();
}

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // If the animation gives no valid value, the drawing falls back to the checked state.
    const double t = slide_->currentValue().isValid() ? slide_->currentValue().toDouble()
                                                      : (isChecked() ? 1.0 : 0.0);
    const QRectF track = QRectF(rect());
    const double radius = track.height() / 2;
    const QColor off = QColor::fromRgba(settings_style::kSwitchOffTrack);
    const QColor on = activeColor_;
    // Each channel moves linearly from the off colour to the active colour. At t = 0.5, a channel
    // going from 0.8 to 0.2 is 0.5.
    const QColor mixed = QColor::fromRgbF(off.redF() + (on.redF() - off.redF()) * t,
                                          off.greenF() + (on.greenF() - off.greenF()) * t,
                                          off.blueF() + (on.blueF() - off.blueF()) * t);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mixed);
    painter.drawRoundedRect(track, radius, radius);

    // With a 50 by 30 track and an inset of 2, the knob is 26 wide. Its x runs from 2 at t = 0 to
    // 22 at t = 1, keeping the same inset at both ends.
    const double knob = track.height() - 2 * settings_style::kSwitchKnobInset;
    const double x = settings_style::kSwitchKnobInset +
                     (track.width() - knob - 2 * settings_style::kSwitchKnobInset) * t;
    const QRectF knobRect(x, settings_style::kSwitchKnobInset, knob, knob);
    painter.setBrush(QColor::fromRgba(settings_style::kSwitchKnobShadow));
    // The shadow is the knob's circle one pixel lower, painted first so it shows only below the
    // knob.
    painter.drawEllipse(knobRect.translated(0, 1));
    painter.setBrush(QColor::fromRgba(settings_style::kSwitchKnob));
    painter.drawEllipse(knobRect);
}

// --- SettingsTile ------------------------------------------------------------

SettingsTile::SettingsTile(const QString& iconName, const QString& title,
                           const QString& description, QWidget* trailing,
                           std::function<void()> onPressed, QWidget* parent)
    : TapArea(onPressed, parent), trailing_(trailing), tappable_(bool(onPressed)) {
    setObjectName(QStringLiteral("SettingsTile"));
    setAccessibleName(title);
    // A switch is read with the tile's title.
    if (trailing && trailing->accessibleName().isEmpty()) trailing->setAccessibleName(title);
    // A tile without an action gets no hand cursor, no keyboard focus and no hover state, so
    // nothing suggests it can be pressed.
    if (!tappable_) {
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover, false);
    }
    setMinimumHeight(settings_style::kSettingsTileMinHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(
        settings_style::kSettingsSidePadding, settings_style::kSettingsTileVerticalPadding,
        settings_style::kSettingsSidePadding, settings_style::kSettingsTileVerticalPadding);
    row->setSpacing(0);
    if (!iconName.isEmpty()) {
        auto* icon =
            PixmapLabel::icon(iconName, QColor::fromRgba(settings_style::kSettingsIconColor),
                              settings_style::kSettingsIconSize, this);
        icon->setFixedSize(settings_style::kSettingsIconSize, settings_style::kSettingsIconSize);
        // Clicks on the icon and labels pass through to the tile, so a press anywhere on it
        // counts.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        row->addSpacing(settings_style::kSettingsIconGap);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(settings_style::kSettingsDescriptionGap);
    title_ = makeLabel(title, settings_style::kSettingsTitleFontSize, style::kWeightRegular,
                       settings_style::kSettingsTitleColor, this);
    title_->setObjectName(QStringLiteral("SettingsTileTitle"));
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title_);
    if (!description.isEmpty()) {
        description_ =
            makeLabel(description, settings_style::kSettingsDescriptionFontSize,
                      style::kWeightRegular, settings_style::kSettingsDescriptionColor, this);
        description_->setObjectName(QStringLiteral("SettingsTileDescription"));
        description_->setAttribute(Qt::WA_TransparentForMouseEvents);
        description_->setWordWrap(true);
        texts->addWidget(description_);
    }
    row->addLayout(texts, 1);
    if (trailing_) {
        // The tile becomes the trailing widget's parent, so the widget is deleted with the tile.
        trailing_->setParent(this);
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
}

QString SettingsTile::description() const {
    return description_ ? description_->text() : QString();
}

void SettingsTile::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(rect(), QColor::fromRgba(settings_style::kSettingsTileBackground));
    // Press feedback from the tap area is painted only for tappable tiles, over the background
    // filled first.
    if (tappable_) TapArea::paintEvent(event);
}

void SettingsTile::mousePressEvent(QMouseEvent* event) {
    // Presses on a tile without an action are not passed on, so the tap area never reacts.
    if (tappable_) TapArea::mousePressEvent(event);
}

void SettingsTile::mouseReleaseEvent(QMouseEvent* event) {
    if (tappable_) TapArea::mouseReleaseEvent(event);
}

// --- SettingsSection ---------------------------------------------------------

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : QWidget(parent),
      title_(makeLabel(title, settings_style::kSettingsSectionTitleFontSize, style::kWeightRegular,
                       settings_style::kSettingsSectionTitleColor, this)),
      group_(new QWidget(this)),
      groupLayout_(new QVBoxLayout(group_)) {
    setObjectName(QStringLiteral("SettingsSection"));
    title_->setObjectName(QStringLiteral("SettingsSectionTitle"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, settings_style::kSettingsSectionTitleTop, 0, 0);
    column->setSpacing(settings_style::kSettingsSectionTitleBottom);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(settings_style::kSettingsSidePadding, 0,
                                 settings_style::kSettingsSidePadding, 0);
    titleRow->addWidget(title_);
    column->addLayout(titleRow);
    groupLayout_->setContentsMargins(0, 0, 0, 0);
    groupLayout_->setSpacing(style::kHairlineWidth);  // the separators show through
    column->addWidget(group_);
}

void SettingsSection::addTile(SettingsTile* tile) {
    // Reparenting puts the tile in the group's column over the separator fill and ties its
    // lifetime to the section.
    tile->setParent(group_);
    groupLayout_->addWidget(tile);
    tiles_ << tile;
}

void SettingsSection::paintEvent(QPaintEvent*) {
    // The group's hairlines: above, between the tiles and below.
    QPainter painter(this);
    // The group's rectangle grows by one hairline above and below. The tiles cover their own
    // areas, so the colour shows only in those two lines and in the hairline gaps between tiles.
    const QRect group =
        group_->geometry().adjusted(0, -style::kHairlineWidth, 0, style::kHairlineWidth);
    painter.fillRect(group, QColor::fromRgba(settings_style::kSettingsSeparator));
}

}  // namespace quendra
