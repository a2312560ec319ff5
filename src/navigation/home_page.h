// The home screen: the shell around the four tab pages, in the navigation
// style of the preferences, redrawn on every state of the home controller.
#pragma once

#include <QPointer>
#include <QWidget>

#include "navigation/home_bloc.h"
#include "navigation/home_shell.h"
#include "navigation/home_tabs.h"

namespace quendra {

class HomePage : public QWidget {
    Q_OBJECT
public:
    // Uses the HomeBloc of the running application's controller registry.
    explicit HomePage(QWidget* parent = nullptr);
    HomePage(HomeBloc& bloc, QWidget* parent);

    HomeShell* shell() const { return shell_; }
    // How many shells this page has made (a new one per navigation-style change).
    int shellCount() const { return shellCount_; }

    // Plugs in the page of a tab (see HomeTabs::setPageFactory).
    static void setTabPageFactory(int index, HomeTabs::PageFactory factory) {
        HomeTabs::setPageFactory(index, std::move(factory));
    }

private:
    void rebuild();
    static HomeBloc& registeredBloc();

    QPointer<HomeBloc> bloc_;
    QPointer<HomeShell> shell_;
    int shellCount_ = 0;
};

}  // namespace quendra
