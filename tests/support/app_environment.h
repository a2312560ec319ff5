// A running application in miniature for widget tests: boxes in a temporary
// folder, preferences, the home controller in a registry and a navigator in a
// shown window, as the root sets them up.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "app_services.h"
#include "app_utils.h"
#include "bloc_registry.h"
#include "box_store.h"
#include "expenses_page.h"
#include "firebase_options.h"
#include "frame_callbacks.h"
#include "home_bloc.h"
#include "home_page.h"
#include "home_tabs.h"
#include "navigator.h"
#include "route_manager.h"
#include "settings_page.h"
#include "support/fake_engine.h"
#include "support/test_support.h"
#include "theme.h"

namespace quendra::testing {

class AppEnvironment : public StoreEnvironment {
public:
    AppEnvironment() {
        AppServices::setEngine(&engine);
        installThemeColours();
        AppUtils::setHotReloadHandler([this] { home().add<HomeEventHotReload>(); });
        RouteManager::shared().resetForTesting();
        HomeTabs::resetPageFactories();
        HomeTabs::selectedIndex() = 0;
        RouteManager::shared().setHomePageBuilder([this] { return new HomePage(home(), nullptr); });
        // The tab pages that need no controller, plugged in as the root does.
        HomeTabs::setPageFactory(HomeTabs::kExpensesTab, [] { return new ExpensesPage(nullptr); });
        HomeTabs::setPageFactory(HomeTabs::kSettingsTab, [this] {
            return new SettingsPage(
                [this](const QUrl& url) { return openWebPage ? openWebPage(url) : false; });
        });
        registry.registerFactory<HomeBloc>([] {
            auto bloc = std::make_unique<HomeBloc>();
            bloc->add<HomeEventInit>();
            return bloc;
        });
    }

    ~AppEnvironment() {
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppUtils::naviagatorState() = nullptr;
        AppUtils::setHotReloadHandler(nullptr);
        registry.closeAll();
        RouteManager::shared().resetForTesting();
        HomeTabs::resetPageFactories();
        AppServices::setEngine(nullptr);
    }

    HomeBloc& home() { return registry.lookup<HomeBloc>(); }

    // A window holding a navigator (the frame's) with `homePage` at the bottom.
    // `beforeShow` runs once the navigator exists, before any event is handled.
    void showWindow(QWidget* homePage = nullptr, QSize size = QSize(1000, 720),
                    const std::function<void()>& beforeShow = {}) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window.get());
        layout->addWidget(navigator);
        AppUtils::naviagatorState() = navigator;
        navigator->setRouteGenerator([](const RouteSettings& settings) {
            return RouteManager::shared().getPageRoute(settings);
        });
        if (homePage) navigator->setHome(homePage);
        if (beforeShow) beforeShow();
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("test window not exposed");
    }

    // The home page as the frame shows it, after the init event.
    HomePage* showHome(QSize size = QSize(1000, 720)) {
        auto* page = new HomePage(home(), nullptr);
        showWindow(page, size);
        settle();
        return page;
    }

    // Handles queued events and deferred deletions.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    FakeEngine engine;
    // What the settings page's web-version entry opens through; nothing opens by default.
    std::function<bool(const QUrl&)> openWebPage;
    BlocRegistry registry;
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
};

// Waits until what was left for after the next frame has run: a callback
// added behind it runs after it.
inline bool waitForFrameCallbacks(QWidget& window) {
    auto ran = std::make_shared<bool>(false);
    FrameCallbacks::shared().addPostFrameCallback([ran] { *ran = true; });
    window.update();
    return QTest::qWaitFor([&] { return *ran; });
}

}  // namespace quendra::testing
