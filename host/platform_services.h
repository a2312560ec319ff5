// The platform services the host registers, one plug-in class each.
#pragma once

#include "engine.h"
#include "services.h"

namespace quendra::host {

struct ConnectivityPlugin {
    static void registerWith(engine::PluginRegistrar* registrar);
};
struct FirebaseAnalyticsPlugin {
    static void registerWith(engine::PluginRegistrar* registrar);
};
struct FirebaseCorePlugin {
    static void registerWith(engine::PluginRegistrar* registrar);
};
struct PackageInfoPlugin {
    static void registerWith(engine::PluginRegistrar* registrar);
};
struct PathProviderPlugin {
    static void registerWith(engine::PluginRegistrar* registrar);
};
struct SqflitePlugin {
    static void registerWith(engine::PluginRegistrar* registrar);
};
struct UrlLauncherPlugin {
    static void registerWith(engine::PluginRegistrar* registrar);
};

// The documents directory: QUENDRA_DATA_DIR, else the per-user data folder.
QString documentsDirectory();

}  // namespace quendra::host
