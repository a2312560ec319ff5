// Shared helpers of the back-end tests: settings, a fresh cache box, waiting.
#pragma once

#include <gtest/gtest.h>

#include <QFuture>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>
#include <optional>

#include "app/deployment_settings.h"
#include "store/box_store.h"

namespace quendra::testing {

inline DeploymentSettings settingsFor(const QString& baseUrl, const QString& caFile = {}) {
    DeploymentSettings settings = DeploymentSettings::load(QString(), QProcessEnvironment());
    settings.apiBaseUrl = baseUrl;
    settings.caCertificates = caFile;
    return settings;
}

// Box "cache" in a new temporary directory for each test.
class FreshCache {
public:
    FreshCache() {
        BoxStore::instance().closeAll();
        BoxStore::instance().init(dir_.path());
        BoxStore::instance().openBox(QStringLiteral("cache"), true).waitForFinished();
    }
    ~FreshCache() { BoxStore::instance().closeAll(); }

private:
    QTemporaryDir dir_;
};

// Waits for the future; the result or the failure's message.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::string error;
};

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

}  // namespace quendra::testing
