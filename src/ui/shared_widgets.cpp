/*
 * Builds labels in the application font, plus three widgets shared by the screens. The first is a
 * spinning arc that runs only while shown. The second is a button-like tap area that paints a veil
 * on hover or press and keeps a focus ring. The third is a box that centres one child in a
 * width-limited column; it answers height-for-width by asking the child at the column's inner
 * width.
 */
#include "shared_widgets.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app_utils.h"
#include "focus_ring.h"
#include "style.h"
#include "theme.h"

namespace quendra {

QFont textFont(int pixelSize, int weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

void styleLabel(QLabel* label, const QString& text, int pixelSize, int weight, QRgb color) {
    // Texts come from the back-end and documents: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(textFont(pixelSize, weight));
    QPalette palette = label->palette();
    // A label draws its text in the WindowText role, so this sets the text colour without a style
    // sheet.
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
}

QLabel* makeLabel(const QString& text, int pixelSize, int weight, QRgb color, QWidget* parent) {
    auto* label = new QLabel(parent);
    styleLabel(label, text, pixelSize, weight, color);
    return label;
}

// --- ProgressIndicator -------------------------------------------------------

ProgressIndicator::ProgressIndicator(double strokeWidth, std::optional<QColor> color,
                                     QWidget* parent)
    : QWidget(parent),
      strokeWidth_(strokeWidth),
      color_(std::move(color)),
      animation_(new QVariantAnimation(this)) {
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(style::kProgressIndicatorTurnMs);
    // A loop count of -1 loops forever. Each value change repaints, so the arc moves once per
    // animation frame.
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("불러오는 중"));
}

QAccessible::State ProgressIndicator::accessibleState() const {
    QAccessible::State state;
    state.busy = true;
    state.animated = isAnimating();
    return state;
}

QColor ProgressIndicator::color() const {
    // An explicit colour wins, then the colour read at the last show, then the theme read now
    // (before the first show).
    if (color_) return *color_;
    if (themeColor_.isValid()) return themeColor_;
    return currentThemeColor();
}

QColor ProgressIndicator::currentThemeColor() {
    // The theme's grey, the same in every theme.
    return themeColoursFor(0).greyPrimary;
}

bool ProgressIndicator::isAnimating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

QSize ProgressIndicator::sizeHint() const {
    return {style::kProgressIndicatorSize, style::kProgressIndicatorSize};
}

void ProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height());
    const double inset = strokeWidth_ / 2;
    // A square centred in the widget, inset by half the stroke so the arc is not clipped at the
    // square's edge.
    const QRectF box((width() - side) / 2 + inset, (height() - side) / 2 + inset,
                     side - strokeWidth_, side - strokeWidth_);
    QPen pen(color(), strokeWidth_);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // A turning arc that grows and shrinks, like the platform's indicators.
    const double t = animation_->currentValue().toDouble();
    // Over one turn, t goes from 0 to 1. At t 0.25 the sweep is 145° from -180°; at t 0.5 it peaks
    // at 270° from -360°. At t 0.75 it is 145° again, from -665°: the extra 125° advances the
    // start so the tail catches up.
    const double grow = t < 0.5 ? t * 2 : (1 - t) * 2;
    const double sweep = 20 + 250 * grow;
    const double start = -360 * t * 2 - (t < 0.5 ? 0 : 250 * (1 - grow));
    // Angles are in sixteenths of a degree; negative angles turn clockwise.
    painter.drawArc(box, int(start * 16), int(sweep * 16));
}

void ProgressIndicator::showEvent(QShowEvent* event) {
    // Read once per showing, not on every animation frame.
    if (!color_) themeColor_ = currentThemeColor();
    animation_->start();
    QWidget::showEvent(event);
}

void ProgressIndicator::hideEvent(QHideEvent* event) {
    animation_->stop();
    QWidget::hideEvent(event);
}

// --- TapArea -----------------------------------------------------------------

bool isArrowKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            return false;
    }
}

TapArea::TapArea(std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab only: a click does not move the focus away from where it is.
    setFocusPolicy(Qt::TabFocus);
    // Sized by its content like any container, not with a button's fixed height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_Hover);
    focusRing_ = FocusRing::attach(this);
    // Every click, whether by mouse, Space, Enter or a screen reader press, goes through clicked
    // and so runs onTap_.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) onTap_();
    });
}

void TapArea::paintEvent(QPaintEvent*) {
    // Nothing is painted at rest, so the area shows its parent's background. The pressed veil
    // takes precedence over the hover veil.
    if (!isDown() && !hovered_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(isDown() ? style::kPressedVeil : style::kHoverVeil));
    painter.drawRoundedRect(rect(), cornerRadius_, cornerRadius_);
}

void TapArea::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    focusRing_->setCornerRadius(radius);
}

void TapArea::setFocusRingColour(const QColor& colour) {
    // The ring's colour can only be given when the ring is attached, so the old ring is replaced
    // by a new one with the same corner radius.
    delete focusRing_;
    focusRing_ = FocusRing::attach(this, cornerRadius_, colour);
}

void TapArea::accessiblePress(int) {
    click();
}

void TapArea::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TapArea::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TapArea::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own; Enter presses these areas as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // An ignored key goes on to the parent widget, which can scroll or move a selection.
    if (isArrowKey(event)) return event->ignore();
    QAbstractButton::keyPressEvent(event);
}

// --- MaxWidthBox -------------------------------------------------------------

MaxWidthBox::MaxWidthBox(QWidget* child, QMargins padding, QWidget* parent)
    : QWidget(parent), child_(child), padding_(padding) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(style::kPageBackground));
    setPalette(palette);
    // The box takes ownership of the child. child_ is a QPointer, so a child deleted elsewhere
    // leaves it null and every method falls back to the padding alone.
    if (child_) {
        child_->setParent(this);
    }
    // A scroll area sizes the box by its height at the given width only when
    // the policy says so; by the minimum alone, a column whose parts wrap got
    // less than it needs and its other parts were squeezed onto each other.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int MaxWidthBox::columnWidth(int availableWidth) {
    return qMin(style::kContentMaxWidth, availableWidth);
}

QSize MaxWidthBox::sizeHint() const {
    const QSize inner = child_ ? child_->sizeHint() : QSize(0, 0);
    return inner.grownBy(padding_);
}

QSize MaxWidthBox::minimumSizeHint() const {
    const QSize inner = child_ ? child_->minimumSizeHint() : QSize(0, 0);
    // An unset minimum hint is (-1, -1); expanding it to zero keeps it from shrinking the padding.
    return inner.expandedTo(QSize(0, 0)).grownBy(padding_);
}

bool MaxWidthBox::hasHeightForWidth() const {
    return true;
}

int MaxWidthBox::heightForWidth(int width) const {
    if (!child_) return padding_.top() + padding_.bottom();
    const int inner = columnWidth(width) - padding_.left() - padding_.right();
    const int childHeight =
        child_->hasHeightForWidth() ? child_->heightForWidth(inner) : child_->sizeHint().height();
    // The child's minimum height is a floor, so a height-for-width answer never squeezes the child
    // below what it needs.
    return qMax(childHeight, child_->minimumSizeHint().height()) + padding_.top() +
           padding_.bottom();
}

void MaxWidthBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChild();
}

bool MaxWidthBox::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // A layout request means the child's content changed. updateGeometry makes the parent
        // layout or scroll area ask for the height again, and the child is re-placed at once.
        updateGeometry();
        placeChild();
    }
    return QWidget::event(event);
}

void MaxWidthBox::placeChild() {
    if (!child_) return;
    const int column = columnWidth(width());
    // The column is centred: any width beyond the maximum is split evenly between the two sides,
    // then the padding is taken off inside it.
    const int left = (width() - column) / 2;
    child_->setGeometry(QRect(left, 0, column, height()).marginsRemoved(padding_));
}

}  // namespace quendra
