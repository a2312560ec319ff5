// Pictures from the network with a disk cache: one access manager with a
// QNetworkDiskCache, decoded pictures kept in memory, one fetch per address
// at a time.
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

class NetworkImageService : public QObject {
    Q_OBJECT
public:
    static NetworkImageService& shared();

    // The decoded picture at the address; fails with a message when the address
    // is empty or not http(s), the fetch fails or the data is not a picture.
    QFuture<QImage> load(const QUrl& url);
    // A picture decoded earlier in this run.
    std::optional<QImage> cached(const QUrl& url) const;

    QNetworkDiskCache* diskCache() const { return diskCache_; }
    // Moves the disk cache (tests use a temporary folder).
    void setCacheDirectory(const QString& directory);
    // Forgets the pictures kept in memory.
    void clearMemory() { memory_.clear(); }

    static constexpr qint64 kDiskCacheBytes = 50LL * 1024 * 1024;
    static constexpr qint64 kMemoryCacheBytes = 64LL * 1024 * 1024;
    static constexpr int kTransferTimeoutMs = 30000;

private:
    NetworkImageService();
    void finished(const QUrl& url, QNetworkReply* reply);
    static QString defaultCacheDirectory();

    QNetworkAccessManager* manager_;
    QNetworkDiskCache* diskCache_;
    QCache<QString, QImage> memory_;
    QHash<QString, std::vector<std::shared_ptr<QPromise<QImage>>>> waiting_;
};

}  // namespace quendra
