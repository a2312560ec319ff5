#include "network_image_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTimer>
#include <stdexcept>

#include "app_services.h"
#include "deployment_settings.h"

namespace quendra {
namespace {

QFuture<QImage> failed(const QString& message) {
    return QtFuture::makeExceptionalFuture<QImage>(
        std::make_exception_ptr(std::runtime_error(message.toStdString())));
}

// QNetworkDiskCache trims itself before an insert, so each insert may leave it
// over its limit by the new item; this one trims after the insert as well.
class BoundedDiskCache : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;
    void insert(QIODevice* device) override {
        QNetworkDiskCache::insert(device);
        expire();
    }
    void trim() { expire(); }
};

// Failures that say the network is down rather than that the address is bad:
// such an address is tried again at the next request.
bool isConnectionFailure(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
            return true;
        default:
            return false;
    }
}

}  // namespace

NetworkImageService::NetworkImageService(const QString& cacheDirectory, QObject* parent)
    : QObject(parent), cacheDirectory_(cacheDirectory) {
    memory_.setMaxCost(kMemoryCacheBytes);
}

QNetworkDiskCache* NetworkImageService::diskCache() const {
    if (!diskCache_) {
        // Made at the first picture: a network manager and a walk over the
        // cache folder are no part of the first frame.
        auto* self = const_cast<NetworkImageService*>(this);
        auto* cache = new BoundedDiskCache(self);
        cache->setMaximumCacheSize(diskCacheLimit_);
        cache->setCacheDirectory(cacheDirectory_);
        // A cache left over its limit (an earlier run, a larger limit) shrinks now.
        cache->trim();
        self->diskCache_ = cache;
        self->manager_ = new QNetworkAccessManager(self);
        self->manager_->setCache(cache);
    }
    return diskCache_;
}

QString NetworkImageService::defaultCacheDirectory(const AppServices& services) {
    QString base;
    if (auto paths = services.get<engine::PathProviderService>()) {
        base = paths->cacheDirectory();
    }
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir(base).filePath(QStringLiteral("images"));
}

void NetworkImageService::setCacheDirectory(const QString& directory) {
    cacheDirectory_ = directory;
    if (!diskCache_) return;
    diskCache_->setCacheDirectory(directory);
    static_cast<BoundedDiskCache*>(diskCache_)->trim();
}

void NetworkImageService::setDiskCacheLimit(qint64 bytes) {
    diskCacheLimit_ = bytes;
    if (!diskCache_) return;
    diskCache_->setMaximumCacheSize(bytes);
    static_cast<BoundedDiskCache*>(diskCache_)->trim();
}

void NetworkImageService::clearMemory() {
    memory_.clear();
    failed_.clear();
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
    const QString key = url.toString();
    if (auto earlier = failed_.constFind(key); earlier != failed_.constEnd()) {
        return failed(*earlier);
    }

    auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    auto& waiting = waiting_[key];
    waiting.push_back(promise);
    if (waiting.size() > 1) return promise->future();  // already on its way

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(limits_.idleTimeoutMs);
    request.setMaximumRedirectsAllowed(limits_.maxRedirects);
    const QString authorities = DeploymentSettings::current().caCertificates;
    if (!authorities.isEmpty()) {
        // Extra authorities are trusted in addition to the system's, never instead.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(QSslCertificate::fromPath(authorities));
        request.setSslConfiguration(tls);
    }
    diskCache();
    QNetworkReply* reply = manager_->get(request);
    // Why the fetch was stopped here, when it was.
    auto abortReason = std::make_shared<QString>();
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, abortReason, ms = limits_.totalTimeoutMs] {
        *abortReason = QStringLiteral("it took longer than %1 ms").arg(ms);
        reply->abort();
    });
    deadline->start(limits_.totalTimeoutMs);
    // Qt's network thread reads no further ahead than this, and the bytes are
    // taken from the reply as they come: an endless picture costs no more
    // memory than the cap.
    reply->setReadBufferSize(kReadChunkBytes);
    auto bytes = std::make_shared<QByteArray>();
    const auto stopIfTooLarge = [reply, abortReason, max = limits_.maxBytes](qint64 size) {
        if (!abortReason->isEmpty() || size <= max) return;
        *abortReason = QStringLiteral("it is larger than %1 bytes").arg(max);
        reply->abort();
    };
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [stopIfTooLarge](qint64, qint64 total) { stopIfTooLarge(total); });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, bytes, stopIfTooLarge] {
        bytes->append(reply->readAll());
        stopIfTooLarge(bytes->size());
    });
    connect(reply, &QNetworkReply::finished, this, [this, url, reply, abortReason, bytes] {
        bytes->append(reply->readAll());
        finished(url, reply, *bytes, *abortReason);
    });
    return promise->future();
}

void NetworkImageService::finished(const QUrl& url, QNetworkReply* reply, const QByteArray& bytes,
                                   const QString& abortReason) {
    reply->deleteLater();
    const QString key = url.toString();
    const auto promises = waiting_.take(key);

    QImage image;
    QString error;
    if (!abortReason.isEmpty()) {
        error = QStringLiteral("The picture could not be fetched: %1.").arg(abortReason);
    } else if (reply->error() != QNetworkReply::NoError) {
        error = QStringLiteral("The picture could not be fetched: %1").arg(reply->errorString());
    } else if (!image.loadFromData(bytes)) {
        error = QStringLiteral("The data at %1 is not a picture.").arg(url.toDisplayString());
    }
    if (!error.isEmpty() && (!abortReason.isEmpty() || !isConnectionFailure(reply->error()))) {
        failed_.insert(key, error);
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
        memory_.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    }
}

}  // namespace quendra
