/*
 * Keeps the online flag by looking up the probe host. A connection kind of None sets the flag to
 * false at once; otherwise the lookup's outcome sets it when the future completes. createDefault
 * builds the checker from the registered connectivity service and QHostInfo, wrapping the
 * callback-based lookup in a QFuture.
 */
#include "platforms_utils.h"

#include <QCoreApplication>
#include <QPromise>

#include "app_services.h"
#include "deployment_settings.h"
#include "logger_utils.h"

namespace quendra {

PlatformsUtilsImplement::PlatformsUtilsImplement(KindQuery kind, Resolver resolver,
                                                 QString probeHost)
    : kind_(std::move(kind)), resolver_(std::move(resolver)), probeHost_(std::move(probeHost)) {}

std::unique_ptr<PlatformsUtilsImplement> PlatformsUtilsImplement::createDefault() {
    auto kind = [] {
        auto service = AppServices::get<engine::ConnectivityService>();
        // With no connectivity service registered, the kind counts as Wifi, so the lookup still
        // runs.
        return service ? service->currentKind() : engine::ConnectionKind::Wifi;
    };
    auto resolve = [](const QString& host) {
        // The promise is shared with the lookup's callback, so it outlives this lambda until the
        // result is added.
        auto promise = std::make_shared<QPromise<QHostInfo>>();
        promise->start();
        QHostInfo::lookupHost(host, QCoreApplication::instance(), [promise](const QHostInfo& info) {
            promise->addResult(info);
            promise->finish();
        });
        return promise->future();
    };
    return std::make_unique<PlatformsUtilsImplement>(kind, resolve,
                                                     DeploymentSettings::current().probeHost);
}

void PlatformsUtilsImplement::checkInternetConnection() {
    check().onFailed(QCoreApplication::instance(), [](const std::exception& error) {
        // Not a socket error: reported as unhandled; the flag keeps its value.
        qWarning("Unhandled asynchronous error: %s", error.what());
        return false;
    });
}

QFuture<bool> PlatformsUtilsImplement::check() {
    // The lambda captures this, so the checker must outlive any check still pending.
    auto finish = [this](bool online) {
        online_ = online;
        LoggerUtils::shared().d(
            QStringLiteral("Internet Connection:%1")
                .arg(online ? QStringLiteral("true") : QStringLiteral("false")));
        return online;
    };
    if (kind_() == engine::ConnectionKind::None) {
        return QtFuture::makeReadyFuture(finish(false));
    }
    return resolver_(probeHost_)
        .then(QCoreApplication::instance(), [this, finish](const QHostInfo& info) {
            if (info.error() != QHostInfo::NoError) return finish(false);  // the socket error case
            const auto addresses = info.addresses();
            if (!addresses.isEmpty() && !addresses.first().isNull()) return finish(true);
            // A lookup that succeeds but gives no usable address leaves the flag as it was.
            return finish(online_);
        });
}

}  // namespace quendra
