// The application as the entry point starts it, for the root's tests: its
// services on boxes in a temporary folder and the platform services of a fake
// engine.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app.h"
#include "deployment_settings.h"
#include "firebase_options.h"
#include "support/fake_engine.h"

namespace quendra::testing {

class AppStart {
public:
    // Preferences start analytics, which needs a platform with options.
    AppStart() { DefaultFirebaseOptions::overridePlatformForTesting(TargetPlatform::MacOS); }
    ~AppStart() { DefaultFirebaseOptions::overridePlatformForTesting(std::nullopt); }
    AppStart(const AppStart&) = delete;
    AppStart& operator=(const AppStart&) = delete;

    // A new application against the back-end of settings, its store open;
    // each one a new run on the same folder.
    std::unique_ptr<App> start(const DeploymentSettings& settings = DeploymentSettings::current()) {
        auto app = std::make_unique<App>(&engine, settings);
        app->openStore(dir.path());
        return app;
    }

    QTemporaryDir dir;
    FakeEngine engine;
};

}  // namespace quendra::testing
