/*
 * Keeps the selected home tab. The first init derives the tab from the route manager's current
 * path. A tab change stores the new index and records that tab's path in the route manager. A hot
 * reload emits a reload state. The bloc starts with a tab-changed state for -1 until init has run.
 */
#include "home_bloc.h"

#include "route_manager.h"

namespace quendra {

HomeBloc::HomeBloc(QObject* parent)
    : Bloc(QStringLiteral("HomeBloc"), std::make_shared<const HomeStateTabChanged>(-1), parent) {
    on<HomeEventInit>([this](const auto& event, const auto& emitter) { _onInit(event, emitter); });
    on<HomeEventTabChanged>(
        [this](const auto& event, const auto& emitter) { _onTabChanged(event, emitter); });
    on<HomeEventHotReload>(
        [this](const auto& event, const auto& emitter) { _onHotReload(event, emitter); });
}

void HomeBloc::_onInit(const std::shared_ptr<const HomeEventInit>&, const EmitterPtr& emitter) {
    // Only the first init chooses the tab; a later init re-emits the stored index.
    if (currentIndex_ == -1) {
        // A start through a route such as "/my" has set the current path already.
        const RouteManager& routes = RouteManager::shared();
        const QString& path = routes.currentPath();
        if (routes.isMyCardURL(path)) {
            currentIndex_ = 1;
        } else if (routes.isBenefitURL(path)) {
            currentIndex_ = 2;
        } else if (routes.isSettingsURL(path)) {
            currentIndex_ = 3;
        } else {
            // My-card, benefit and settings are tested in that order, and any other path falls to
            // tab 0.
            currentIndex_ = 0;
        }
    }
    (*emitter)(std::make_shared<const HomeStateTabChanged>(currentIndex_));
}

void HomeBloc::_onTabChanged(const std::shared_ptr<const HomeEventTabChanged>& event,
                             const EmitterPtr& emitter) {
    // Selecting the current tab again emits nothing and leaves the route path as it is.
    if (event->index == currentIndex_) return;
    currentIndex_ = event->index;
    // The route manager ignores indexes outside 0..3, but currentIndex_ still takes the new value.
    RouteManager::shared().onHomeTapChanged(currentIndex_);
    (*emitter)(std::make_shared<const HomeStateTabChanged>(currentIndex_));
}

void HomeBloc::_onHotReload(const std::shared_ptr<const HomeEventHotReload>&,
                            const EmitterPtr& emitter) {
    (*emitter)(std::make_shared<const HomeStateReload>());
}

}  // namespace quendra
