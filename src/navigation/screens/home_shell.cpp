#include "home_shell.h"

#include "home_tabs.h"
#include "preferences_aware.h"

namespace quendra {

HomeShell::HomeShell(HomeBloc& bloc, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), stack_(new QStackedWidget(this)) {
    stack_->setObjectName(QStringLiteral("HomePageStack"));
    for (int i = 0; i < HomeTabs::kCount; ++i) stack_->addWidget(HomeTabs::createPage(i));
    const int selected = HomeTabs::selectedIndex();
    if (selected >= 0 && selected < HomeTabs::kCount) stack_->setCurrentIndex(selected);
}

void HomeShell::rebuild(bool preferencesChanged) {
    const int selected = bloc_ ? bloc_->state()->selectedIndex() : -1;
    HomeTabs::selectedIndex() = selected;
    // Before the first tab is chosen the shell is an empty box.
    setContentVisible(selected >= 0);
    if (selected >= 0 && selected < HomeTabs::kCount) stack_->setCurrentIndex(selected);
    if (!preferencesChanged) return;
    for (int i = 0; i < stack_->count(); ++i) {
        if (auto* page = dynamic_cast<PreferencesAware*>(stack_->widget(i))) {
            page->applyPreferences();
        }
    }
}

void HomeShell::setContentVisible(bool visible) {
    contentVisible_ = visible;
    stack_->setVisible(visible);
}

void HomeShell::onTabTapped(int index) {
    if (bloc_) bloc_->add<HomeEventTabChanged>(index);
    HomeTabs::selectedIndex() = index;
}

}  // namespace quendra
