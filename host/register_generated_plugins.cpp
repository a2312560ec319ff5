/*
 * Asks the registry for a registrar under each plug-in name the engine knows and passes it to the
 * matching plug-in class. A null registrar is skipped by add<T>, so a name the registry does not
 * serve registers nothing.
 */
#include "register_generated_plugins.h"

#include "platform_services.h"

namespace quendra::host {

// The registry must be non-null, because it is dereferenced for every registrar.
void RegisterGeneratedPlugins(engine::PluginRegistry* registry) {
    ConnectivityPlugin::registerWith(registry->registrarForPlugin("ConnectivityPlugin"));
    FirebaseAnalyticsPlugin::registerWith(
        registry->registrarForPlugin("FLTFirebaseAnalyticsPlugin"));
    FirebaseCorePlugin::registerWith(registry->registrarForPlugin("FLTFirebaseCorePlugin"));
    PackageInfoPlugin::registerWith(registry->registrarForPlugin("FPPPackageInfoPlusPlugin"));
    PathProviderPlugin::registerWith(registry->registrarForPlugin("PathProviderPlugin"));
    SqflitePlugin::registerWith(registry->registrarForPlugin("SqflitePlugin"));
    UrlLauncherPlugin::registerWith(registry->registrarForPlugin("UrlLauncherPlugin"));
}

}  // namespace quendra::host
