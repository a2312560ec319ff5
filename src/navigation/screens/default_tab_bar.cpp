/*
 * Draws the bottom navigation bar as equal-width slices, one per home tab, each showing an icon
 * above a label. The selected slice uses the theme colour. A left-button release is mapped to a
 * slice, and that slice's index is passed to tapped(). DefaultTabBar stacks the shell's page stack
 * above the bar. On each rebuild, it copies the bloc's selected index and the theme's primary
 * colour into the bar.
 */
#include "default_tab_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app_utils.h"
#include "home_tabs.h"
#include "icons.h"
#include "navigation_style.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {

BottomNavigationBar::BottomNavigationBar(std::function<void(int)> onTap, QWidget* parent)
    : HomeTabBar(std::move(onTap), parent) {
    setObjectName(QStringLiteral("BottomNavigationBar"));
    setFixedHeight(navigation_style::kBottomBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void BottomNavigationBar::setCurrentIndex(int index) {
    // Repaints only on a real change.
    if (current_ == index) return;
    current_ = index;
    update();
}

void BottomNavigationBar::setSelectedColor(const QColor& color) {
    if (selected_ == color) return;
    selected_ = color;
    update();
}

QRect BottomNavigationBar::itemRect(int index) const {
    const int count = HomeTabs::kCount;
    // Integer slices that share their edges: at width 450 the edges are 0, 112, 225 and 337, and
    // the last slice ends at 450. The slices leave no gap, and the spare pixels are spread among
    // them.
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, height());
}

QSize BottomNavigationBar::sizeHint() const {
    return {HomeTabs::kCount * navigation_style::kBottomBarItemPreferredWidth,
            navigation_style::kBottomBarHeight};
}

void BottomNavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background is filled first, so the shadow strip drawn next stays visible at the top.
    painter.fillRect(rect(), QColor::fromRgba(navigation_style::kBottomBarBackground));
    painter.fillRect(QRect(0, 0, width(), navigation_style::kBottomBarShadowHeight),
                     QColor::fromRgba(navigation_style::kBottomBarShadow));

    const QColor unselected = QColor::fromRgba(navigation_style::kBottomBarUnselected);
    for (int i = 0; i < HomeTabs::kCount; ++i) {
        const HomeTab& tab = HomeTabs::tabs()[size_t(i)];
        const bool current = i == current_;
        const QColor color = current ? selected_ : unselected;
        const QFont font = textFont(current ? navigation_style::kBottomBarSelectedFontSize
                                            : navigation_style::kBottomBarUnselectedFontSize,
                                    style::kWeightRegular);
        const QFontMetrics metrics(font);
        const QRect item = itemRect(i);
        const int contentHeight = navigation_style::kBottomBarIconSize +
                                  navigation_style::kBottomBarLabelGap + metrics.height();
        // Centres the icon-and-label block in the slice; a label taller than the bar makes `top`
        // smaller than the slice's top.
        const int top = item.top() + (item.height() - contentHeight) / 2;
        const QPixmap icon = Icons::pixmap(
            tab.iconName, color, navigation_style::kBottomBarIconSize, devicePixelRatioF());
        painter.drawPixmap(item.center().x() - navigation_style::kBottomBarIconSize / 2, top, icon);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(
            QRect(item.left(),
                  top + navigation_style::kBottomBarIconSize + navigation_style::kBottomBarLabelGap,
                  item.width(), metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, tab.label);
    }
    // Drawn last, so the ring sits over the icons and labels.
    paintCurrentTabRing(painter);
}

void BottomNavigationBar::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons go to the base handler. A left release that falls outside every slice does
    // nothing.
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    for (int i = 0; i < HomeTabs::kCount; ++i) {
        if (itemRect(i).contains(event->position().toPoint())) {
            tapped(i);
            return;
        }
    }
}

DefaultTabBar::DefaultTabBar(HomeBloc& bloc, QWidget* parent)
    : HomeShell(bloc, parent),
      bar_(new BottomNavigationBar([this](int index) { onTabTapped(index); }, this)) {
    setObjectName(QStringLiteral("DefaultTabBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pageStack(), 1);
    layout->addWidget(bar_);
    // The qualified call runs this class's version directly, so the bar starts with the bloc's
    // index and the theme colour.
    DefaultTabBar::rebuild(false);
}

void DefaultTabBar::rebuild(bool preferencesChanged) {
    HomeShell::rebuild(preferencesChanged);
    // With no bloc the index is -1, which matches no slice, so no item is drawn as selected.
    const int selected = bloc() ? bloc()->state()->selectedIndex() : -1;
    bar_->setCurrentIndex(selected);
    bar_->setSelectedColor(AppUtils::shared().getThemeData().primary);
}

void DefaultTabBar::setContentVisible(bool visible) {
    HomeShell::setContentVisible(visible);
    // Hides the bar together with the pages, so a hidden shell shows no orphaned bar.
    bar_->setVisible(visible);
}

}  // namespace quendra
