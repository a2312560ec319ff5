/*
 * Supplies the desktop implementations of the engine's platform services. Each service is a small
 * class in the anonymous namespace, and the matching plug-in's registerWith hands it to a
 * registrar through add<T>. Connectivity reads Qt's network information, loaded lazily. Analytics
 * is split in two: AnalyticsCore validates options and marks the shared AnalyticsJournal
 * initialised, and Analytics refuses events until then and afterwards appends one JSON line per
 * event under documentsDirectory(). Failures reach callers as exceptional QFutures built by
 * failed<T>, not as exceptions thrown out of the service methods.
 */
#include "platform_services.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInformation>
#include <QPromise>
#include <QStandardPaths>
#include <stdexcept>

#include "web_address.h"

namespace quendra::host {
namespace {

using engine::ConnectionKind;

// Qt's network information is loaded when first asked for, not at start: its
// backends bring in libraries and a message-bus connection the window's first
// frame does not need.
QNetworkInformation* networkInformation() {
    // Without a backend (no NetworkManager) nothing is ever notified.
    static const bool loaded =
        QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
    // The static is evaluated once per process, so a failed backend load is not retried and every
    // later call returns nullptr. An instance created elsewhere first is reused without loading a
    // backend.
    return loaded ? QNetworkInformation::instance() : nullptr;
}

class QtConnectivityService : public engine::ConnectivityService {
public:
    ConnectionKind currentKind() const override {
        auto* info = networkInformation();
        // With no network information the service reports Wifi, assuming a connection, rather than
        // None.
        if (!info) return ConnectionKind::Wifi;
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
            return ConnectionKind::None;
        }
        // Any medium other than Cellular, such as Ethernet or Unknown, is reported as Wifi.
        return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular
                   ? ConnectionKind::Mobile
                   : ConnectionKind::Wifi;
    }
    void subscribe(std::function<void(ConnectionKind)> listener) override {
        auto* info = networkInformation();
        if (!info) return;
        // The listener receives a fresh currentKind() on either signal, so one change that alters
        // both reachability and medium can notify twice. The lambda captures this, and the
        // connections last as long as info does.
        auto notify = [this, listener] { listener(currentKind()); };
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, notify);
        QObject::connect(info, &QNetworkInformation::transportMediumChanged, info, notify);
    }
};

// The analytics layer of this desktop build: it checks the options it is
// initialised with and appends events to a local journal for later upload.
class AnalyticsJournal {
public:
    // Function-local static: one journal per process, created on first use and shared by
    // AnalyticsCore and Analytics.
    static AnalyticsJournal& shared() {
        static AnalyticsJournal journal;
        return journal;
    }
    bool initialized = false;
    QString projectId;
    void append(const QString& name, const QVariantMap& parameters) {
        // The file is opened for each event in append mode, which creates it when absent. It lives
        // in documentsDirectory(), so QUENDRA_DATA_DIR moves it, and a missing directory makes the
        // open fail.
        QFile file(QDir(documentsDirectory()).filePath(QStringLiteral("analytics-events.jsonl")));
        if (!file.open(QIODevice::Append)) {
            throw std::runtime_error("analytics journal cannot be written");
        }
        QJsonObject entry{{QStringLiteral("name"), name},
                          {QStringLiteral("project"), projectId},
                          {QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch()},
                          {QStringLiteral("parameters"), QJsonObject::fromVariantMap(parameters)}};
        // Compact JSON followed by a newline keeps exactly one event per line.
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    }
};

template <typename T>
QFuture<T> failed(const std::string& message) {
    return QtFuture::makeExceptionalFuture<T>(std::make_exception_ptr(std::runtime_error(message)));
}

class AnalyticsCore : public engine::AnalyticsCoreService {
public:
    QFuture<void> initializeApp(const engine::AnalyticsOptions& options) override {
        // All three options must be non-empty; apiKey and appId are checked but not stored.
        if (options.apiKey.isEmpty() || options.appId.isEmpty() || options.projectId.isEmpty()) {
            return failed<void>("analytics options are incomplete");
        }
        auto& journal = AnalyticsJournal::shared();
        // A later successful call replaces projectId, and events logged afterwards carry the new
        // one.
        journal.projectId = options.projectId;
        journal.initialized = true;
        return QtFuture::makeReadyFuture();
    }
    bool isInitialized() const override { return AnalyticsJournal::shared().initialized; }
};

class Analytics : public engine::AnalyticsService {
public:
    QFuture<void> logEvent(const QString& name, const QVariantMap& parameters) override {
        auto& journal = AnalyticsJournal::shared();
        // Refused before the file is touched, so nothing is journalled until initializeApp has
        // succeeded.
        if (!journal.initialized) return failed<void>("analytics app is not initialised");
        try {
            journal.append(name, parameters);
        } catch (const std::exception& e) {
            return failed<void>(e.what());
        }
        return QtFuture::makeReadyFuture();
    }
};

class PackageInfo : public engine::PackageInfoService {
public:
    QString appName() const override { return QCoreApplication::applicationName(); }
    QString packageName() const override { return QStringLiteral("kr.quendra.desktop"); }
    QString version() const override { return QCoreApplication::applicationVersion(); }
    QString buildNumber() const override { return QStringLiteral("1"); }
};

class PathProvider : public engine::PathProviderService {
public:
    QString documentsDirectory() const override { return host::documentsDirectory(); }
    QString temporaryDirectory() const override { return QDir::tempPath(); }
    QString cacheDirectory() const override {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }
};

class Sqlite : public engine::SqliteService {
public:
    QString databasesPath() const override {
        return QDir(host::documentsDirectory()).filePath(QStringLiteral("databases"));
    }
    // The version text of the SQLite library linked in at run time.
    QString sqliteVersion() const override { return QString::fromLatin1(sqlite3_libversion()); }
};

class UrlLauncher : public engine::UrlLauncherService {
public:
    bool canLaunch(const QUrl& url) const override { return engine::isWebAddress(url); }
    QFuture<void> launch(const QUrl& url) override {
        // Short-circuit order matters: a non-web address is refused without ever reaching the
        // desktop's URL handler.
        if (!canLaunch(url) || !QDesktopServices::openUrl(url)) {
            return failed<void>("Could not launch " + url.toString().toStdString());
        }
        return QtFuture::makeReadyFuture();
    }
};

template <typename T>
void add(engine::PluginRegistrar* registrar) {
    if (registrar) registrar->addService(std::make_shared<T>());
}

}  // namespace

QString documentsDirectory() {
    const QByteArray fromEnv = qgetenv("QUENDRA_DATA_DIR");
    // A non-empty variable wins and is taken as-is in the local 8-bit encoding; an empty variable
    // counts as unset.
    if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void ConnectivityPlugin::registerWith(engine::PluginRegistrar* r) {
    add<QtConnectivityService>(r);
}
void FirebaseAnalyticsPlugin::registerWith(engine::PluginRegistrar* r) {
    add<Analytics>(r);
}
void FirebaseCorePlugin::registerWith(engine::PluginRegistrar* r) {
    add<AnalyticsCore>(r);
}
void PackageInfoPlugin::registerWith(engine::PluginRegistrar* r) {
    add<PackageInfo>(r);
}
void PathProviderPlugin::registerWith(engine::PluginRegistrar* r) {
    add<PathProvider>(r);
}
void SqflitePlugin::registerWith(engine::PluginRegistrar* r) {
    add<Sqlite>(r);
}
void UrlLauncherPlugin::registerWith(engine::PluginRegistrar* r) {
    add<UrlLauncher>(r);
}

}  // namespace quendra::host
