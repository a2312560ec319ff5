// The home shell with a top tab bar: a slim bar of bold text tabs above the pages.
#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include "home_shell.h"
#include "home_tab_bar.h"

namespace quendra {

// The tab controller and its bar in one: the selected tab, bold labels and an
// indicator in the theme's primary colour that slides to a tapped tab.
class TopTabBar : public HomeTabBar {
    Q_OBJECT
public:
    TopTabBar(int length, int initialIndex, std::function<void(int)> onTap,
              QWidget* parent = nullptr);

    int length() const { return length_; }
    int index() const { return index_; }
    void setIndex(int index);
    void setIndicatorColor(const QColor& color);
    QColor indicatorColor() const { return indicatorColor_; }
    QRect tabRect(int index) const;
    QSize sizeHint() const override;

protected:
    int currentTab() const override { return index_; }
    QRect tabArea(int index) const override { return tabRect(index); }
    void showTab(int index) override { setIndex(index); }
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int length_;
    int index_;
    QColor indicatorColor_;
    QVariantAnimation* slide_;
};

class TopBarNavigation : public HomeShell {
    Q_OBJECT
public:
    explicit TopBarNavigation(HomeBloc& bloc, QWidget* parent = nullptr);

    bool usesBottomNavigationBar() const override { return false; }
    void rebuild(bool preferencesChanged) override;

    // The shell's tab controller: made once, for four tabs, starting at the
    // selected tab; null while no tab is chosen yet.
    TopTabBar* getController();
    TopTabBar* controller() const { return controller_; }

protected:
    void setContentVisible(bool visible) override;

private:
    QWidget* topBar_;
    TopTabBar* controller_ = nullptr;
};

}  // namespace quendra
