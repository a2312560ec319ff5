// What many tests share: settings for a back-end address, boxes in a temporary
// folder, waiting for a future, and a recorder of controller states.
#pragma once

#include <gtest/gtest.h>

#include <QFuture>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_services.h"
#include "app_utils.h"
#include "bloc.h"
#include "box_store.h"
#include "deployment_settings.h"
#include "firebase_options.h"

namespace quendra::testing {

// The built-in settings pointed at another back-end (and certificate authority).
inline DeploymentSettings settingsFor(const QString& baseUrl, const QString& caFile = {}) {
    DeploymentSettings settings = DeploymentSettings::load(QString(), QProcessEnvironment());
    settings.apiBaseUrl = baseUrl;
    settings.caCertificates = caFile;
    return settings;
}

// A store with box "cache" (and with withAppBox box "app") in a new temporary
// folder, closed again at the end; with box "app", preferences on it.
class StoreEnvironment {
public:
    explicit StoreEnvironment(bool withAppBox = true) {
        boxes.init(dir.path());
        boxes.openBox(QStringLiteral("cache"), true).waitForFinished();
        if (withAppBox) {
            box = boxes.openBox(QStringLiteral("app"), false).result();
            // Preferences start analytics, which needs a platform with options.
            DefaultFirebaseOptions::overridePlatformForTesting(TargetPlatform::MacOS);
        }
    }
    ~StoreEnvironment() {
        preferences_.reset();
        DefaultFirebaseOptions::overridePlatformForTesting(std::nullopt);
        boxes.closeAll();
    }
    StoreEnvironment(const StoreEnvironment&) = delete;
    StoreEnvironment& operator=(const StoreEnvironment&) = delete;

    // The preferences on box "app", made on first use with the platform
    // services of `platform` (set it before).
    AppUtils& preferences() {
        if (!preferences_) preferences_ = std::make_unique<AppUtils>(boxes, AppServices(platform));
        return *preferences_;
    }
    bool hasPreferences() const { return preferences_ != nullptr; }

    QTemporaryDir dir;
    BoxStore boxes;
    Box* box = nullptr;
    engine::Engine* platform = nullptr;

private:
    std::unique_ptr<AppUtils> preferences_;
};

// The result of a future or the message of its failure.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::string error;
};

// Waits for the future while handling events.
template <typename T>
Outcome<T> await(QFuture<T> future, int timeoutMs = 20000) {
    Outcome<T> outcome;
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs)) {
        outcome.error = "still running";
        return outcome;
    }
    try {
        outcome.value = future.result();
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    return outcome;
}

// Waits until every event added to the controller so far has run its
// handler: a call queued behind the events comes after them.
inline bool waitUntilHandled(QObject& bloc, int timeoutMs = 5000) {
    auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        &bloc, [handled] { *handled = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return *handled; }, timeoutMs);
}

// Records every state a controller delivers.
template <typename B>
class StateRecorder {
public:
    explicit StateRecorder(B& bloc) : bloc_(bloc) {
        QObject::connect(&bloc, &BlocBase::stateChanged, &context_,
                         [this] { states.push_back(bloc_.state()); });
    }
    std::vector<typename B::StatePtr> states;

    // The states as the observer prints them ("Instance of '...'").
    QStringList names() const {
        QStringList list;
        for (const auto& state : states) list << state->toString();
        return list;
    }
    bool waitForCount(std::size_t count, int timeoutMs = 15000) {
        return QTest::qWaitFor([&] { return states.size() >= count; }, timeoutMs);
    }

private:
    B& bloc_;
    QObject context_;
};

}  // namespace quendra::testing
