/*
 * Builds the top-bar variant of the home shell: a bar widget above the page stack, holding a
 * TopTabBar that is created only once a tab is selected. Each rebuild first does the base shell's
 * work, then moves the bar to the controller's selected tab and recolours its indicator with the
 * theme's primary colour. Taps in the bar go back through onTabTapped, and hiding the content also
 * hides the bar.
 */
#include "top_bar_navigation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app_utils.h"
#include "home_tabs.h"
#include "navigation_style.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {

TopTabBar::TopTabBar(int length, int initialIndex, std::function<void(int)> onTap, QWidget* parent)
    : HomeTabBar(std::move(onTap), parent),
      length_(length),
      index_(initialIndex),
      slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("TopTabBar"));
    setFixedHeight(navigation_style::kTopTabBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    slide_->setDuration(navigation_style::kTopTabIndicatorAnimationMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step only schedules a repaint; paintEvent reads the animated value itself.
    connect(slide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void TopTabBar::setIndex(int index) {
    if (index == index_ || index < 0 || index >= length_) return;
    // Starting from where the indicator is now lets a second tap mid-slide turn it smoothly
    // instead of jumping back to the old tab.
    const double from = slide_->state() == QAbstractAnimation::Running
                            ? slide_->currentValue().toDouble()
                            : double(index_);
    index_ = index;
    slide_->stop();
    slide_->setStartValue(from);
    slide_->setEndValue(double(index));
    // A hidden bar does not animate; paintEvent then draws the indicator straight at index_, since
    // the animation is not running.
    if (isVisible()) slide_->start();
    update();
}

void TopTabBar::setIndicatorColor(const QColor& color) {
    if (indicatorColor_ == color) return;
    indicatorColor_ = color;
    update();
}

QRect TopTabBar::tabRect(int index) const {
    // Integer edges cover the width with no gaps: 361 pixels and four tabs give 0–90, 90–180,
    // 180–270 and 270–361, the last tab taking the spare pixel.
    const int left = width() * index / length_;
    const int right = width() * (index + 1) / length_;
    return QRect(left, 0, right - left, height());
}

QSize TopTabBar::sizeHint() const {
    return {length_ * navigation_style::kTopTabPreferredWidth, navigation_style::kTopTabBarHeight};
}

void TopTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(navigation_style::kTopTabBackground));
    painter.fillRect(QRect(0, height() - style::kHairlineWidth, width(), style::kHairlineWidth),
                     QColor::fromRgba(navigation_style::kTopTabShadow));
    painter.setFont(textFont(navigation_style::kTopTabFontSize, style::kWeightBold));
    for (int i = 0; i < length_; ++i) {
        painter.setPen(QColor::fromRgba(i == index_ ? navigation_style::kTopTabSelectedLabel
                                                    : navigation_style::kTopTabUnselectedLabel));
        painter.drawText(tabRect(i), Qt::AlignCenter, HomeTabs::tabs()[size_t(i)].label);
    }
    // Mid-slide the position is fractional: at 1.5 in a 360-pixel bar the indicator starts at x
    // 135, half way between tabs 1 and 2.
    const double at = slide_->state() == QAbstractAnimation::Running
                          ? slide_->currentValue().toDouble()
                          : double(index_);
    const double tabWidth = double(width()) / length_;
    painter.fillRect(QRectF(at * tabWidth, height() - navigation_style::kTopTabIndicatorHeight,
                            tabWidth, navigation_style::kTopTabIndicatorHeight),
                     indicatorColor_);
    paintCurrentTabRing(painter);
}

void TopTabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // A release outside every tab, such as after dragging off the bar, is dropped without a tap.
    for (int i = 0; i < length_; ++i) {
        if (tabRect(i).contains(event->position().toPoint())) {
            setIndex(i);
            tapped(i);
            return;
        }
    }
}

TopBarNavigation::TopBarNavigation(HomeBloc& bloc, QWidget* parent)
    : HomeShell(bloc, parent), topBar_(new QWidget(this)) {
    setObjectName(QStringLiteral("TopBarNavigation"));
    topBar_->setObjectName(QStringLiteral("TopBar"));
    auto* barLayout = new QVBoxLayout(topBar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar_);
    layout->addWidget(pageStack(), 1);
    // Draws the initial state, which creates the tab bar at once if a tab is already selected.
    TopBarNavigation::rebuild(false);
}

TopTabBar* TopBarNavigation::getController() {
    // Also copies the controller's selection into the shared HomeTabs variable, writing -1 when
    // there is no bloc.
    const int selected = bloc() ? bloc()->state()->selectedIndex() : -1;
    HomeTabs::selectedIndex() = selected;
    if (selected < 0) return nullptr;
    // Made once; later calls return the same bar, which rebuild moves with setIndex.
    if (controller_) return controller_;
    controller_ = new TopTabBar(
        HomeTabs::kCount, selected, [this](int index) { onTabTapped(index); }, topBar_);
    topBar_->layout()->addWidget(controller_);
    return controller_;
}

void TopBarNavigation::rebuild(bool preferencesChanged) {
    HomeShell::rebuild(preferencesChanged);
    // A non-null bar means a bloc with a selected tab, so bloc() is not null in this block.
    if (TopTabBar* tabs = getController()) {
        tabs->setIndex(bloc()->state()->selectedIndex());
        tabs->setIndicatorColor(AppUtils::shared().getThemeData().primary);
    }
}

void TopBarNavigation::setContentVisible(bool visible) {
    HomeShell::setContentVisible(visible);
    topBar_->setVisible(visible);
}

}  // namespace quendra
