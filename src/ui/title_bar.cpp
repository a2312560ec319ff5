/*
 * Builds a page's fixed-height title bar. A row holds a back button (hidden at first), a spacer,
 * the stretching title, and any action buttons added at the right. Whether the back button shows
 * depends on the page's place in the enclosing Navigator's stack. This is found by walking up the
 * parent chain, and it is checked again on every show, because at construction the bar may not yet
 * sit in a navigator. Colours are read from the theme AppUtils gives at the time of each call.
 */
#include "title_bar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app_utils.h"
#include "navigator.h"
#include "pixmap_label.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace {

ThemeData currentTheme() {
    // Read on each call, so paintEvent follows a theme change, while colours set in the
    // constructor stay as they were.
    return AppUtils::shared().getThemeData();
}

TapArea* iconButton(const QString& iconName, const QColor& color, std::function<void()> onPressed,
                    QWidget* parent) {
    auto* button = new TapArea(std::move(onPressed), parent);
    button->setFixedSize(style::kTitleBarButtonSize, style::kTitleBarButtonSize);
    // A radius of half the side makes the button round: 48 / 2 = 24.
    button->setCornerRadius(style::kTitleBarButtonSize / 2.0);
    auto* icon = PixmapLabel::icon(iconName, color, style::kTitleBarIconSize, button);
    icon->setAlignment(Qt::AlignCenter);
    // Clicks pass through the icon to the TapArea under it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon);
    return button;
}

// The page of the navigator that holds `widget`, and its place in the stack.
int stackIndexOf(const QWidget* widget, Navigator** navigator) {
    // The first ancestor (or the widget itself) whose parent is a Navigator is the page, and its
    // index is its place in the stack. With no such ancestor the result is -1 and *navigator is
    // left unchanged.
    for (const QWidget* child = widget; child; child = child->parentWidget()) {
        if (auto* found = qobject_cast<Navigator*>(child->parentWidget())) {
            *navigator = found;
            return found->indexOf(const_cast<QWidget*>(child));
        }
    }
    return -1;
}

}  // namespace

TitleBar::TitleBar(const QString& title, bool implyBackButton, QWidget* parent)
    : QWidget(parent), implyBackButton_(implyBackButton) {
    setObjectName(QStringLiteral("TitleBar"));
    const ThemeData theme = currentTheme();
    setFixedHeight(style::kTitleBarHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(style::kTitleBarEdgeInset, 0, style::kTitleBarEdgeInset, 0);
    layout->setSpacing(0);

    back_ = iconButton(
        QStringLiteral("arrow_back"), theme.appBarForeground,
        [this] {
            Navigator* navigator = nullptr;
            // Checked again at each press. Index 0 is the bottom page, which has nothing below it
            // to pop to.
            if (stackIndexOf(this, &navigator) > 0) navigator->pop();
        },
        this);
    back_->setObjectName(QStringLiteral("BackButton"));
    back_->setAccessibleName(QStringLiteral("뒤로 가기"));
    back_->hide();
    layout->addWidget(back_);
    // Its width is set by updateBackButton, depending on whether the back button shows.
    titleInset_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout->addSpacerItem(titleInset_);

    title_ = makeLabel(title, theme.appBarTitleSize, theme.appBarTitleWeight,
                       theme.appBarTitleColor.rgba(), this);
    title_->setObjectName(QStringLiteral("TitleBarTitle"));
    // The stretch of 1 gives the title the free room, which pushes any added actions to the right
    // end.
    layout->addWidget(title_, 1);
    updateBackButton();
}

TapArea* TitleBar::addAction(const QString& iconName, std::function<void()> onPressed) {
    TapArea* button =
        iconButton(iconName, currentTheme().appBarForeground, std::move(onPressed), this);
    // Only icons whose names start with "more_" get an accessible name here.
    if (iconName.startsWith(QLatin1String("more_"))) {
        button->setAccessibleName(QStringLiteral("더 보기"));
    }
    // Added after the title, so each new action lands further right.
    layout()->addWidget(button);
    return button;
}

bool TitleBar::hasBackButton() const {
    // isHidden reads the button's own flag, so the answer holds even while the bar itself is not
    // shown.
    return !back_->isHidden();
}

void TitleBar::showEvent(QShowEvent* event) {
    updateBackButton();
    QWidget::showEvent(event);
}

void TitleBar::updateBackButton() {
    Navigator* navigator = nullptr;
    // With implyBackButton false, the button stays hidden on every page. Example: with the button,
    // the title starts at 4 + 48 + 16 = 68; without it, at 4 + 12 = 16 from the edge.
    const bool canPop = implyBackButton_ && stackIndexOf(this, &navigator) > 0;
    back_->setVisible(canPop);
    // The title starts at the side padding, or that far after the back button.
    titleInset_->changeSize(canPop ? style::kTitleBarSidePadding
                                   : style::kTitleBarSidePadding - style::kTitleBarEdgeInset,
                            0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // The layout must be invalidated before the spacer's new size takes effect.
    layout()->invalidate();
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ThemeData theme = currentTheme();
    painter.fillRect(rect(), theme.appBarBackground);
    // Elevation 0.3: a one-pixel shadow along the bottom edge.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(style::kTitleBarShadow));
}

}  // namespace quendra
