/*
 * Maps the running platform, or one forced by tests, to its analytics options from the deployment
 * settings, and reports Windows, Linux and every other platform as unsupported. lookup returns the
 * error as a value; forPlatform and currentPlatform turn it into a throw.
 */
#include "firebase_options.h"

#include "deployment_settings.h"

namespace quendra {
namespace {
// Set only through the test hook; while empty, the platform the build targets is used.
std::optional<TargetPlatform> gPlatformOverride;

std::string notConfigured(const char* platform) {
    return std::string("DefaultFirebaseOptions have not been configured for ") + platform +
           " - you can reconfigure this by running the options generator again.";
}
}  // namespace

TargetPlatform DefaultFirebaseOptions::runningPlatform() {
    if (gPlatformOverride) return *gPlatformOverride;
#if defined(Q_OS_ANDROID)
    return TargetPlatform::Android;
#elif defined(Q_OS_IOS)
    return TargetPlatform::IOS;
#elif defined(Q_OS_MACOS)
    return TargetPlatform::MacOS;
#elif defined(Q_OS_WIN)
    return TargetPlatform::Windows;
#elif defined(Q_OS_LINUX)
    return TargetPlatform::Linux;
#else
    // A build for any other system reports Fuchsia, which lookup treats as unsupported.
    return TargetPlatform::Fuchsia;
#endif
}

void DefaultFirebaseOptions::overridePlatformForTesting(std::optional<TargetPlatform> platform) {
    gPlatformOverride = platform;
}

std::variant<engine::AnalyticsOptions, UnsupportedError> DefaultFirebaseOptions::lookup(
    TargetPlatform platform) {
    const DeploymentSettings& settings = DeploymentSettings::current();
    switch (platform) {
        case TargetPlatform::Android:
            return settings.androidAnalytics;
        case TargetPlatform::IOS:
        // macOS gets the same Apple options as iOS.
        case TargetPlatform::MacOS:
            return settings.appleAnalytics;
        case TargetPlatform::Windows:
            return UnsupportedError(notConfigured("windows"));
        case TargetPlatform::Linux:
            return UnsupportedError(notConfigured("linux"));
        default:
            return UnsupportedError("DefaultFirebaseOptions are not supported for this platform.");
    }
}

engine::AnalyticsOptions DefaultFirebaseOptions::forPlatform(TargetPlatform platform) {
    auto found = lookup(platform);
    // Throws a copy of the stored UnsupportedError, which keeps its message.
    if (const auto* unsupported = std::get_if<UnsupportedError>(&found)) throw *unsupported;
    return std::get<engine::AnalyticsOptions>(std::move(found));
}

engine::AnalyticsOptions DefaultFirebaseOptions::currentPlatform() {
    return forPlatform(runningPlatform());
}

}  // namespace quendra
