// Pictures from the network with a disk cache: one access manager with a
// QNetworkDiskCache, decoded pictures kept in memory, one fetch per address
// at a time. Each fetch is bounded in time, size and redirects, and an
// address whose fetch failed is not asked for again in this run.
#pragma once

#include <QCache>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPromise>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

namespace quendra {

class AppServices;

class NetworkImageService : public QObject {
    Q_OBJECT
public:
    // The bounds of one picture's fetch.
    struct Limits {
        int idleTimeoutMs = 30000;   // no byte for this long
        int totalTimeoutMs = 30000;  // the whole fetch, however the bytes trickle
        qint64 maxBytes = 4LL * 1024 * 1024;
        int maxRedirects = 3;
    };

    // Keeps the disk cache in cacheDirectory (created when missing), from the
    // first picture asked for.
    explicit NetworkImageService(const QString& cacheDirectory, QObject* parent = nullptr);
    // The "images" folder in the cache directory the host names (the system's
    // cache location when the host names none).
    static QString defaultCacheDirectory(const AppServices& services);

    // The decoded picture at the address; fails with a message when the address
    // is empty or not http(s), the fetch fails or the data is not a picture.
    QFuture<QImage> load(const QUrl& url);
    // A picture decoded earlier in this run.
    std::optional<QImage> cached(const QUrl& url) const;
    // The address failed earlier in this run and is not fetched again.
    bool hasFailed(const QUrl& url) const { return failed_.contains(url.toString()); }

    // Made with the network manager on first use.
    QNetworkDiskCache* diskCache() const;
    // Moves the disk cache (tests use a temporary folder).
    void setCacheDirectory(const QString& directory);
    // The most the disk cache may hold; what is over is dropped, oldest first.
    void setDiskCacheLimit(qint64 bytes);
    // Forgets the pictures kept in memory and the addresses that failed.
    void clearMemory();

    const Limits& limits() const { return limits_; }
    void setLimits(const Limits& limits) { limits_ = limits; }

    static constexpr qint64 kDiskCacheBytes = 50LL * 1024 * 1024;
    static constexpr qint64 kMemoryCacheBytes = 64LL * 1024 * 1024;

private:
    void finished(const QUrl& url, QNetworkReply* reply, const QByteArray& bytes,
                  const QString& abortReason);

    static constexpr qint64 kReadChunkBytes = 256 * 1024;

    QString cacheDirectory_;
    qint64 diskCacheLimit_ = kDiskCacheBytes;
    QNetworkAccessManager* manager_ = nullptr;
    QNetworkDiskCache* diskCache_ = nullptr;
    QCache<QString, QImage> memory_;
    QHash<QString, std::vector<std::shared_ptr<QPromise<QImage>>>> waiting_;
    // Address -> why it failed.
    QHash<QString, QString> failed_;
    Limits limits_;
};

}  // namespace quendra
