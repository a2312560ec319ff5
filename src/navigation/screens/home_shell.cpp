#include "home_shell.h"

#include "home_tabs.h"
#include "preferences_aware.h"
#include "startup_trace.h"

namespace quendra {

HomeShell::HomeShell(HomeBloc& bloc, HomeTabs& tabs, const AppUtils& preferences, QWidget* parent)
    : QWidget(parent),
      bloc_(&bloc),
      tabs_(tabs),
      preferences_(preferences),
      stack_(new QStackedWidget(this)) {
    stack_->setObjectName(QStringLiteral("HomePageStack"));
    // A page costs its first frame a good part of the start-up; only the shown
    // one is made now, each place holds an empty widget until then.
    for (int i = 0; i < HomeTabs::kCount; ++i) stack_->addWidget(new QWidget);
    const int selected = tabs_.selectedIndex();
    if (selected >= 0 && selected < HomeTabs::kCount) showPage(selected);
}

QWidget* HomeShell::page(int index) {
    if (index < 0 || index >= HomeTabs::kCount) return nullptr;
    if (!created_[size_t(index)]) {
        created_[size_t(index)] = true;
        QWidget* place = stack_->widget(index);
        const bool shown = stack_->currentWidget() == place;
        QWidget* created = tabs_.createPage(index);
        stack_->insertWidget(index, created);
        stack_->removeWidget(place);
        delete place;
        if (shown) stack_->setCurrentIndex(index);
        engine::StartupTrace::mark(qPrintable(QStringLiteral("tab page %1 created").arg(index)));
    }
    return stack_->widget(index);
}

void HomeShell::showPage(int index) {
    page(index);
    stack_->setCurrentIndex(index);
}

void HomeShell::rebuild(bool preferencesChanged) {
    const int selected = bloc_ ? bloc_->state()->selectedIndex() : -1;
    tabs_.selectedIndex() = selected;
    // Before the first tab is chosen the shell is an empty box.
    setContentVisible(selected >= 0);
    if (selected >= 0 && selected < HomeTabs::kCount) showPage(selected);
    if (!preferencesChanged) return;
    // Pages made later read the preferences as they are made.
    for (int i = 0; i < HomeTabs::kCount; ++i) {
        if (!created_[size_t(i)]) continue;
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
    tabs_.selectedIndex() = index;
}

}  // namespace quendra
