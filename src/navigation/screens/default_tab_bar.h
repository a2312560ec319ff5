// The home shell with a bottom navigation bar (the default style).
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "home_shell.h"
#include "home_tab_bar.h"

namespace quendra {

// Four items with icon and label; the current one in the theme's primary colour.
class BottomNavigationBar : public HomeTabBar {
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

protected:
    int currentTab() const override { return current_; }
    QRect tabArea(int index) const override { return itemRect(index); }
    void showTab(int index) override { setCurrentIndex(index); }
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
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
