// What both home shells share: the page stack that keeps the four tab pages
// alive and shows one, and the tap handler of their tab bars.
#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>
#include <array>

#include "home_bloc.h"
#include "home_tabs.h"

namespace quendra {

class AppUtils;
class HomeTabs;

class HomeShell : public QWidget {
    Q_OBJECT
public:
    // Holds a place for each of the four pages of tabs and creates the one at
    // their selected index; the others are created when first shown (or asked
    // for) and then kept. The bars are drawn in the theme of preferences.
    HomeShell(HomeBloc& bloc, HomeTabs& tabs, const AppUtils& preferences,
              QWidget* parent = nullptr);

    virtual bool usesBottomNavigationBar() const = 0;
    // Draws the controller's current state; `preferencesChanged` asks the pages
    // to re-read the preferences.
    virtual void rebuild(bool preferencesChanged);

    QStackedWidget* pageStack() const { return stack_; }
    // The page of tab `index`, created now if it has not been yet; null for
    // an index outside 0..3.
    QWidget* page(int index);
    bool isPageCreated(int index) const {
        return index >= 0 && index < HomeTabs::kCount && created_[size_t(index)];
    }
    // The tab whose page is shown; -1 while nothing is shown.
    int shownIndex() const { return isContentVisible() ? stack_->currentIndex() : -1; }
    bool isContentVisible() const { return contentVisible_; }

    // Tap on tab `index` in either tab bar.
    void onTabTapped(int index);

protected:
    HomeBloc* bloc() const { return bloc_; }
    HomeTabs& tabs() const { return tabs_; }
    const AppUtils& preferences() const { return preferences_; }
    // Shows the content (bars and pages) or an empty box.
    virtual void setContentVisible(bool visible);

private:
    QPointer<HomeBloc> bloc_;
    HomeTabs& tabs_;
    const AppUtils& preferences_;
    // Shows tab `index`, creating its page first.
    void showPage(int index);

    QStackedWidget* stack_;
    std::array<bool, HomeTabs::kCount> created_{};
    bool contentVisible_ = true;
};

}  // namespace quendra
