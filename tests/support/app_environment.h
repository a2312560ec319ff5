// A running application in miniature for widget tests: boxes in a temporary
// folder, preferences, pictures, routes and home tabs, the home controller in a
// registry and a navigator in a shown window, as the root sets them up.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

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
#include "network_image_service.h"
#include "route_manager.h"
#include "screen_services.h"
#include "settings_page.h"
#include "support/fake_engine.h"
#include "support/test_support.h"
#include "theme.h"

namespace quendra::testing {

class AppEnvironment : public StoreEnvironment {
public:
    AppEnvironment() {
        platform = &engine;
        installThemeColours(preferences());
        preferences().setHotReloadHandler([this] { home().add<HomeEventHotReload>(); });
        routes.setHomePageBuilder([this] { return newHomePage(); });
        // The tab pages that need no controller, plugged in as the root does.
        tabs.setPageFactory(HomeTabs::kExpensesTab,
                            [this] { return new ExpensesPage(preferences(), nullptr); });
        tabs.setPageFactory(HomeTabs::kSettingsTab, [this] {
            return new SettingsPage(preferences(), [this](const QUrl& url) {
                return openWebPage ? openWebPage(url) : false;
            });
        });
        registry.registerFactory<HomeBloc>([this] {
            auto bloc = std::make_unique<HomeBloc>(routes);
            bloc->add<HomeEventInit>();
            return bloc;
        });
    }

    ~AppEnvironment() {
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The navigator handle is the frame's, for the whole run; this one ends here.
        AppUtils::navigatorState() = nullptr;
        registry.closeAll();
    }

    HomeBloc& home() { return registry.lookup<HomeBloc>(); }
    HomePage* newHomePage() { return new HomePage(home(), tabs, preferences(), nullptr); }
    ScreenServices screens() { return ScreenServices{preferences(), images, routes}; }

    // A window holding a navigator (the frame's) with `homePage` at the bottom.
    // `beforeShow` runs once the navigator exists, before any event is handled.
    void showWindow(QWidget* homePage = nullptr, QSize size = QSize(1000, 720),
                    const std::function<void()>& beforeShow = {}) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window.get());
        layout->addWidget(navigator);
        AppUtils::navigatorState() = navigator;
        navigator->setRouteGenerator(
            [this](const RouteSettings& settings) { return routes.getPageRoute(settings); });
        if (homePage) navigator->setHome(homePage);
        if (beforeShow) beforeShow();
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("test window not exposed");
    }

    // The home page as the frame shows it, after the init event.
    HomePage* showHome(QSize size = QSize(1000, 720)) {
        auto* page = newHomePage();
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
    NetworkImageService images{QDir(dir.path()).filePath(QStringLiteral("images"))};
    RouteManager routes;
    HomeTabs tabs;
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
    addPostFrameCallback(&window, [ran] { *ran = true; });
    window.update();
    return QTest::qWaitFor([&] { return *ran; });
}

}  // namespace quendra::testing
