/*
 * Keyboard and screen-reader presses share one path: the subclass makes the tab current with
 * showTab, then the shell's handler gets the index through tapped. Subclasses supply the current
 * tab and its area, and a change of focus repaints so the ring appears or goes.
 */
#include "home_tab_bar.h"

#include <QKeyEvent>

#include "focus_ring.h"
#include "home_tabs.h"

namespace quendra {

HomeTabBar::HomeTabBar(std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    // Tab focus only, so clicking a tab does not take the focus and draw the ring.
    setFocusPolicy(Qt::TabFocus);
}

void HomeTabBar::tapped(int index) const {
    if (onTap_) onTap_(index);
}

void HomeTabBar::paintCurrentTabRing(QPainter& painter) const {
    if (hasFocus() && currentTab() >= 0) paintFocusRing(painter, *this, tabArea(currentTab()));
}

void HomeTabBar::keyPressEvent(QKeyEvent* event) {
    // With no tab current yet, keys count from tab 0, so Left lands on the last tab; any key with
    // a modifier gives -1 and goes to the base class.
    const int target = event->modifiers() == Qt::NoModifier
                           ? HomeTabs::indexForKey(event->key(), qMax(0, currentTab()))
                           : -1;
    if (target < 0) return QWidget::keyPressEvent(event);
    accessiblePress(target);
}

void HomeTabBar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void HomeTabBar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

int HomeTabBar::accessibleItemCount() const {
    return HomeTabs::kCount;
}

AccessibleItem HomeTabBar::accessibleItem(int index) const {
    AccessibleItem item;
    if (index < 0 || index >= HomeTabs::kCount) return item;
    item.role = QAccessible::PageTab;
    item.name = HomeTabs::tabs()[size_t(index)].label;
    item.state.selectable = true;
    item.state.selected = index == currentTab();
    item.rect = tabArea(index);
    return item;
}

void HomeTabBar::accessiblePress(int item) {
    if (item < 0 || item >= HomeTabs::kCount) return;
    // The bar shows the tab before the shell's handler hears of it.
    showTab(item);
    tapped(item);
    // Screen readers are told of the newly focused item only while the bar holds the focus.
    if (hasFocus()) notifyAccessibleItemFocus(this, item);
}

}  // namespace quendra
