// What the widget benchmarks hand their screens, as the application root
// does: preferences on boxes in a temporary folder (theme colours installed),
// the response cache, pictures cached in that folder and the route names.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include <benchmark/benchmark.h>

#include "app_services.h"
#include "app_utils.h"
#include "box_store.h"
#include "cache_manager.h"
#include "firebase_options.h"
#include "network_image_service.h"
#include "route_manager.h"
#include "screen_services.h"
#include "theme.h"

namespace quendra::bench {

class ScreenBench {
public:
    ScreenBench() {
        // Preferences start analytics, which needs a platform with options.
        DefaultFirebaseOptions::overridePlatformForTesting(TargetPlatform::MacOS);
        store.init(dir.path());
        store.openBox(QStringLiteral("cache"), true).waitForFinished();
        store.openBox(QStringLiteral("app"), false).waitForFinished();
        preferences = std::make_unique<AppUtils>(store, AppServices());
        installThemeColours(*preferences);
    }
    ~ScreenBench() {
        preferences.reset();
        store.closeAll();
    }
    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;

    ScreenServices screens() { return ScreenServices{*preferences, images, routes}; }

    QTemporaryDir dir;
    BoxStore store;
    CacheManager cache{store};
    std::unique_ptr<AppUtils> preferences;
    NetworkImageService images{QDir(dir.path()).filePath(QStringLiteral("images"))};
    RouteManager routes;
};

// The main of a widget benchmark: an application on the offscreen platform
// unless another is asked for, then every registered benchmark.
inline int runWidgetBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quendra::bench
