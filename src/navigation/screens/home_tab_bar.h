// What both tab bars share for the keyboard and screen readers: the four tabs
// as a tab list's page tabs, Left/Right/Home/End while the bar has the focus,
// and the ring round the current tab.
#pragma once

#include <QWidget>
#include <functional>

#include "accessibility.h"

namespace quendra {

class HomeTabBar : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit HomeTabBar(std::function<void(int)> onTap, QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    int accessibleItemCount() const override;
    AccessibleItem accessibleItem(int index) const override;
    int accessibleFocusItem() const override { return currentTab(); }
    void accessiblePress(int item) override;

protected:
    // The tab drawn as current (-1 for none), its area, and making one current.
    virtual int currentTab() const = 0;
    virtual QRect tabArea(int index) const = 0;
    virtual void showTab(int index) = 0;

    // The shell's tap handler.
    void tapped(int index) const;
    // Draws the ring round the current tab while the bar has the focus.
    void paintCurrentTabRing(QPainter& painter) const;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(int)> onTap_;
};

}  // namespace quendra
