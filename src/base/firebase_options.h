// Analytics options per platform; the values are deployment settings.
#pragma once

#include <optional>
#include <stdexcept>
#include <variant>

#include "services.h"

namespace quendra {

enum class TargetPlatform { Android, IOS, MacOS, Windows, Linux, Fuchsia };

class UnsupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DefaultFirebaseOptions {
public:
    // The options of the running platform; throws UnsupportedError.
    static engine::AnalyticsOptions currentPlatform();
    static engine::AnalyticsOptions forPlatform(TargetPlatform platform);
    // What forPlatform returns, or the error it throws, as a value: every
    // start on a desktop asks, and a throw there costs the unwinder's tables.
    static std::variant<engine::AnalyticsOptions, UnsupportedError> lookup(TargetPlatform platform);
    static TargetPlatform runningPlatform();
    // Lets tests run as another platform; nullopt restores the real one.
    static void overridePlatformForTesting(std::optional<TargetPlatform> platform);
};

}  // namespace quendra
