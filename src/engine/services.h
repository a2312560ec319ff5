// Platform services the host registers and App calls through the engine.
#pragma once

#include <QFuture>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "engine.h"

namespace quendra::engine {

enum class ConnectionKind { Wifi, Mobile, None };

// Plug-in "ConnectivityPlusPlugin": connection kind and its changes.
class ConnectivityService : public Service {
public:
    virtual ConnectionKind currentKind() const = 0;
    // Calls the listener on every change for the rest of the run.
    virtual void subscribe(std::function<void(ConnectionKind)> listener) = 0;
};

// Options of one analytics app (values are deployment settings).
struct AnalyticsOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString storageBucket;
    std::optional<QString> iosClientId;
    std::optional<QString> iosBundleId;
};

// Plug-in "FLTFirebaseCorePlugin": initialising the default analytics app.
class AnalyticsCoreService : public Service {
public:
    virtual QFuture<void> initializeApp(const AnalyticsOptions& options) = 0;
    virtual bool isInitialized() const = 0;
};

// Plug-in "FLTFirebaseAnalyticsPlugin": event logging for the default app.
class AnalyticsService : public Service {
public:
    virtual QFuture<void> logEvent(const QString& name, const QVariantMap& parameters) = 0;
};

// Plug-in "FLTPackageInfoPlusPlugin".
class PackageInfoService : public Service {
public:
    virtual QString appName() const = 0;
    virtual QString packageName() const = 0;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

// Plug-in "FLTPathProviderPlugin": well-known directories.
class PathProviderService : public Service {
public:
    virtual QString documentsDirectory() const = 0;
    virtual QString temporaryDirectory() const = 0;
    virtual QString cacheDirectory() const = 0;
};

// Plug-in "SqflitePlugin": where SQLite databases of the app live.
class SqliteService : public Service {
public:
    virtual QString databasesPath() const = 0;
    virtual QString sqliteVersion() const = 0;
};

// Plug-in "UrlLauncherPlugin": opens http and https addresses in the browser.
class UrlLauncherService : public Service {
public:
    virtual bool canLaunch(const QUrl& url) const = 0;
    // Fails with "Could not launch " + address when the address cannot be opened.
    virtual QFuture<void> launch(const QUrl& url) = 0;
};

}  // namespace quendra::engine
