// The home shell with a bottom navigation bar (the default style).
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "navigation/home_shell.h"
#include "ui/accessibility.h"

namespace quendra {

// Four items with icon and label; the current one in the theme's primary colour.
class BottomNavigationBar : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit BottomNavigationBar(std::function<void(int)> onTap, QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    void setSelectedColor(const QColor& color);
    QColor selectedColor() const { return selected_; }
    // The area of item `index`, for taps.
    QRect itemRect(int index) const;
    QSize sizeHint() const override;

    // Screen readers: a tab list whose tabs are the four labels.
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    int accessibleItemCount() const override;
    AccessibleItem accessibleItem(int index) const override;
    int accessibleFocusItem() const override;
    void accessiblePress(int item) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left/Right/Home/End pick a tab while the bar has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(int)> onTap_;
    int current_ = 0;
    QColor selected_;
};

class DefaultTabBar : public HomeShell {
    Q_OBJECT
public:
    explicit DefaultTabBar(HomeBloc& bloc, QWidget* parent = nullptr);

    bool usesBottomNavigationBar() const override { return true; }
    void rebuild(bool preferencesChanged) override;
    BottomNavigationBar* navigationBar() const { return bar_; }

protected:
    void setContentVisible(bool visible) override;

private:
    BottomNavigationBar* bar_;
};

}  // namespace quendra
