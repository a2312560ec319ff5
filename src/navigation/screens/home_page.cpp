#include "home_page.h"

#include <QVBoxLayout>

#include "app_utils.h"
#include "default_tab_bar.h"
#include "route_manager.h"
#include "top_bar_navigation.h"

namespace quendra {

HomePage::HomePage(HomeBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("HomePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    HomeTabs::selectedIndex() = bloc.state()->selectedIndex();
    connect(&bloc, &BlocBase::stateChanged, this, &HomePage::rebuild);
    rebuild();
}

void HomePage::rebuild() {
    if (!bloc_) return;
    const HomeBloc::StatePtr state = bloc_->state();
    HomeTabs::selectedIndex() = state->selectedIndex();
    // Web views exist on phones only; this build always shows a shell.
    const bool bottom = AppUtils::shared().getUseBottomNavigationBar();
    const bool reload = dynamic_cast<const HomeStateReload*>(state.get()) != nullptr;

    if (shell_ && shell_->usesBottomNavigationBar() == bottom) {
        // Same style: the shell and its pages stay, so the pages keep their state.
        shell_->rebuild(reload);
        return;
    }
    // Another style: a new shell with four new pages.
    HomeShell* next = bottom ? static_cast<HomeShell*>(new DefaultTabBar(*bloc_, this))
                             : static_cast<HomeShell*>(new TopBarNavigation(*bloc_, this));
    ++shellCount_;
    if (shell_) {
        layout()->replaceWidget(shell_, next);
        shell_->hide();
        shell_->deleteLater();
    } else {
        layout()->addWidget(next);
    }
    shell_ = next;
}

}  // namespace quendra
