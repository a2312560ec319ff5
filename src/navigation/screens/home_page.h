// The home screen: the shell around the four tab pages, in the navigation
// style of the preferences, redrawn on every state of the home controller.
#pragma once

#include <QPointer>
#include <QWidget>

#include "home_bloc.h"
#include "home_shell.h"
#include "home_tabs.h"

namespace quendra {

class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(HomeBloc& bloc, QWidget* parent);

    HomeShell* shell() const { return shell_; }
    // How many shells this page has made (a new one per navigation-style change).
    int shellCount() const { return shellCount_; }

private:
    void rebuild();

    QPointer<HomeBloc> bloc_;
    QPointer<HomeShell> shell_;
    int shellCount_ = 0;
};

}  // namespace quendra
