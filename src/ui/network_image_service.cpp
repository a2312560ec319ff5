#include "ui/network_image_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <stdexcept>

#include "base/app_services.h"
#include "base/deployment_settings.h"

namespace quendra {
namespace {

QFuture<QImage> failed(const QString& message) {
    return QtFuture::makeExceptionalFuture<QImage>(
        std::make_exception_ptr(std::runtime_error(message.toStdString())));
}

}  // namespace

NetworkImageService& NetworkImageService::shared() {
    static NetworkImageService* instance = new NetworkImageService;  // lives for the run
    return *instance;
}

NetworkImageService::NetworkImageService()
    : QObject(QCoreApplication::instance()),
      manager_(new QNetworkAccessManager(this)),
      diskCache_(new QNetworkDiskCache(this)) {
    diskCache_->setMaximumCacheSize(kDiskCacheBytes);
    diskCache_->setCacheDirectory(defaultCacheDirectory());
    manager_->setCache(diskCache_);
    memory_.setMaxCost(kMemoryCacheBytes);
}

QString NetworkImageService::defaultCacheDirectory() {
    QString base;
    if (auto paths = AppServices::get<engine::PathProviderService>()) {
        base = paths->cacheDirectory();
    }
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir(base).filePath(QStringLiteral("images"));
}

void NetworkImageService::setCacheDirectory(const QString& directory) {
    diskCache_->setCacheDirectory(directory);
}

std::optional<QImage> NetworkImageService::cached(const QUrl& url) const {
    if (const QImage* image = memory_.object(url.toString())) return *image;
    return std::nullopt;
}

QFuture<QImage> NetworkImageService::load(const QUrl& url) {
    if (url.isEmpty()) return failed(QStringLiteral("The picture has no address."));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return failed(QStringLiteral("The picture address is not an http(s) address: %1")
                          .arg(url.toDisplayString()));
    }
    if (auto image = cached(url)) return QtFuture::makeReadyFuture(*image);

    auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    const QString key = url.toString();
    auto& waiting = waiting_[key];
    waiting.push_back(promise);
    if (waiting.size() > 1) return promise->future();  // already on its way

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(kTransferTimeoutMs);
    const QString authorities = DeploymentSettings::current().caCertificates;
    if (!authorities.isEmpty()) {
        // Extra authorities are trusted in addition to the system's, never instead.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(QSslCertificate::fromPath(authorities));
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = manager_->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { finished(url, reply); });
    return promise->future();
}

void NetworkImageService::finished(const QUrl& url, QNetworkReply* reply) {
    reply->deleteLater();
    const auto promises = waiting_.take(url.toString());

    QImage image;
    QString error;
    if (reply->error() != QNetworkReply::NoError) {
        error = QStringLiteral("The picture could not be fetched: %1").arg(reply->errorString());
    } else if (!image.loadFromData(reply->readAll())) {
        error = QStringLiteral("The data at %1 is not a picture.").arg(url.toDisplayString());
    }
    for (const auto& promise : promises) {
        if (error.isEmpty()) {
            promise->addResult(image);
        } else {
            promise->setException(std::make_exception_ptr(std::runtime_error(error.toStdString())));
        }
        promise->finish();
    }
    if (error.isEmpty()) {
        memory_.insert(url.toString(), new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    }
}

}  // namespace quendra
