// What both home shells share: the page stack that keeps the four tab pages
// alive and shows one, and the tap handler of their tab bars.
#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include "home_bloc.h"

namespace quendra {

class HomeShell : public QWidget {
    Q_OBJECT
public:
    // Creates the four pages at once, showing the one at the shared selected index.
    explicit HomeShell(HomeBloc& bloc, QWidget* parent = nullptr);

    virtual bool usesBottomNavigationBar() const = 0;
    // Draws the controller's current state; `preferencesChanged` asks the pages
    // to re-read the preferences.
    virtual void rebuild(bool preferencesChanged);

    QStackedWidget* pageStack() const { return stack_; }
    QWidget* page(int index) const { return stack_->widget(index); }
    // The tab whose page is shown; -1 while nothing is shown.
    int shownIndex() const { return isContentVisible() ? stack_->currentIndex() : -1; }
    bool isContentVisible() const { return contentVisible_; }

    // Tap on tab `index` in either tab bar.
    void onTabTapped(int index);

protected:
    HomeBloc* bloc() const { return bloc_; }
    // Shows the content (bars and pages) or an empty box.
    virtual void setContentVisible(bool visible);

private:
    QPointer<HomeBloc> bloc_;
    QStackedWidget* stack_;
    bool contentVisible_ = true;
};

}  // namespace quendra
