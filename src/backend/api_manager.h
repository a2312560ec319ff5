// The back-end's address, fixed headers and request envelope, and the catalogue
// endpoints: every request body gets "req_info" with an encrypted request
// time, and its exact text is signed into the "req-key" header.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "cache_manager.h"
#include "deployment_settings.h"
#include "json_dom.h"

class QNetworkAccessManager;

namespace quendra {

// A request that failed: no answer, an error status, a time-out, or a body
// that is not the expected JSON object.
class ApiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ordered header map: name, value.
using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

class APIManager {
public:
    static constexpr qint64 kCacheValidityMs = 1'800'000;
    static constexpr int kTimeoutMs = 10'000;

    // Answers from and saves to cache, which must outlive the manager.
    APIManager(const DeploymentSettings& settings, CacheManager& cache);
    ~APIManager();
    APIManager(const APIManager&) = delete;
    APIManager& operator=(const APIManager&) = delete;

    const QString& baseUrl() const { return baseUrl_; }
    // "Content-Type" then "Authorization", in this order.
    const HeaderList& defaultHeaders() const { return defaultHeaders_; }

    // Wall-clock milliseconds since the epoch, taken once per request.
    static qint64 requestTime();
    // {"client_code": ..., "req_id": <new version-1 UUID>}
    Json getCommonRequestInfo() const;
    // Sets body["req_info"] to a new request info (appended when absent).
    Json& addCommonRequestInfo(Json& body) const;
    // Replaces "req_id" by the encrypted request time and appends "requested_at".
    Json& addRequestValidationBodyInfo(qint64 requestTime, Json& body) const;
    // "req-key" (HMAC of the body text), then the default headers.
    HeaderList addRequestValidationHeaderInfo(qint64 requestTime, const QByteArray& bodyText) const;
    // The signing key text: the time in decimal, left-padded to 32 characters.
    QByteArray signingKey(qint64 requestTime) const;

    // True when response has a "timestamp" less than 30 minutes old.
    static bool hasValidClientCache(JsonElement response);
    static bool hasValidClientCache(JsonElement response, qint64 nowMs);

    // The endpoints deliver the parsed answer (its root object) to the
    // caller's reader, which turns it into the caller's types; only a response
    // the reader accepts is cached.
    // The body and cache key are taken now: later changes of the caller's
    // context do not reach a request in flight.
    template <typename Reader>
    auto getSearchResult(Json body, const QString& cacheKey, Reader reader) {
        return postSigned(QStringLiteral("/search"), std::move(body), cacheKey, std::move(reader),
                          true);
    }
    template <typename Reader>
    auto getNextPage(Json body, const QString& cacheKey, Reader reader) {
        return getSearchResult(std::move(body), cacheKey, std::move(reader));
    }
    template <typename Reader>
    auto getCardDetailList(const QStringList& ids, Reader reader) {
        return postSigned(QStringLiteral("/detail"), cardDetailBody(ids),
                          ids.join(QLatin1Char('|')), std::move(reader), false);
    }
    // {"card_info": {"qd_card_id_list": ids}}
    static Json cardDetailBody(const QStringList& ids);

    // The built-in sample list of the user's cards, in the back-end's my-card
    // list format, with card pictures resolved against the document address.
    SharedJson getMyCardList() const;
    // The monthly document of one sample card (from the cache when fresh, else
    // fetched from the document address), handed to reader; only a document
    // the reader accepts is kept for 30 minutes. An id outside the sample list
    // fails before any request.
    template <typename Reader>
    auto getMyCardDetail(const QString& id, Reader reader)
        -> QFuture<std::invoke_result_t<Reader, const SharedJson&>>;
    // The card ids that have a sample document, in list order.
    static const QStringList& myCardIds();
    // Base address of the documents; empty means DeploymentSettings::current().
    void setMyCardDataUrl(const QString& url) { myCardDataUrl_ = url; }
    QString myCardDataUrl() const;

    // Tells whether the connectivity watch last found the internet reachable;
    // only used to explain a failed search in the debug log.
    void setOnlineCheck(std::function<bool()> isOnline) { isOnline_ = std::move(isOnline); }

    // GETs url (https unless loopback) without the envelope, with the same
    // time-out and checks as the endpoints: completes with the JSON object of
    // a 2xx answer, fails otherwise. Caching is the caller's.
    QFuture<Json> getJsonObject(const QUrl& url);

    // Number of requests sent over the network so far.
    int sentRequestCount() const { return sentRequestCount_; }
    // Longest answer body read; reading stops once an answer passes it.
    qint64 maxResponseBytes() const { return maxResponseBytes_; }

    // The JSON object of an answer body to path; throws ApiError for text
    // that nests too deep, is not JSON, or is not an object. Runs off the GUI
    // thread: an answer of megabytes takes a while.
    static SharedJson parseAnswer(const QByteArray& body, const QString& path);

private:
    // The reader's result for an answer, and the cache text of the answer.
    template <typename T>
    struct ReadAnswer {
        T result;
        QByteArray cacheText;
        qint64 savedAtMs = 0;
    };
    // A fetched document, parsed, with its cache text.
    struct ParsedAnswer {
        SharedJson json;
        QByteArray cacheText;
        qint64 savedAtMs = 0;
    };
    // The reader's result for the fresh cache entry under rawKey; none when
    // there is none or the reader rejects it (kept by an earlier version), so
    // that the answer is fetched again.
    template <typename T, typename Reader>
    std::optional<QFuture<T>> readCached(const QString& rawKey, const Reader& reader) const;
    // Signs body, answers from the cache under rawKey when fresh, otherwise
    // posts it to baseUrl + path. reader turns the response into the result;
    // only a response it accepts is cached.
    template <typename Reader>
    auto postSigned(const QString& path, Json body, const QString& rawKey, Reader reader,
                    bool logOffline) -> QFuture<std::invoke_result_t<Reader, const SharedJson&>>;
    // The document address of a sample card; throws for an id outside the list.
    QUrl myCardDocumentUrl(const QString& id) const;
    // Posts and completes with the body of a 2xx answer (or fails).
    QFuture<QByteArray> post(const QString& path, const QByteArray& bodyText,
                             const HeaderList& headers, bool logOffline);
    // getJsonObject, parsed on a worker thread with the cache text of the answer.
    QFuture<std::shared_ptr<const ParsedAnswer>> fetchJsonObject(const QUrl& url);
    // GETs url after the checks of getJsonObject; completes with the body.
    QFuture<QByteArray> fetchBody(const QUrl& url);
    QFuture<QByteArray> send(QNetworkRequest request, const std::optional<QByteArray>& body,
                             const QString& what, bool logOffline);
    QNetworkAccessManager& network();
    void dropSpoiledConnections();
    // Made at the first https request: loading TLS costs the start-up dearly.
    const QSslConfiguration& sslConfiguration();
    // An object of the GUI thread, for continuations that must run there.
    QObject* guiContext();

    QString baseUrl_;
    HeaderList defaultHeaders_;
    QString clientCode_;
    QString keyFiller_;
    QString configurationError_;
    std::optional<QSslConfiguration> sslConfiguration_;
    QList<QSslCertificate> extraAuthorities_;
    QPointer<QNetworkAccessManager> network_;
    std::function<bool()> isOnline_;
    int sentRequestCount_ = 0;
    int repliesInFlight_ = 0;
    // An answer was cut off: its connection may still be receiving it, and
    // a request sent on it would not be throttled. Dropped once all are done.
    bool connectionsSpoiled_ = false;
    qint64 maxResponseBytes_ = 0;
    QString myCardDataUrl_;
    CacheManager& cache_;
};

template <typename T, typename Reader>
std::optional<QFuture<T>> APIManager::readCached(const QString& rawKey,
                                                 const Reader& reader) const {
    // The stored bytes, parsed once; freshness and the reader use the same tree.
    const SharedJson cached = cache_.loadJSON(rawKey);
    if (!hasValidClientCache(cached)) return std::nullopt;
    try {
        return QtFuture::makeReadyFuture<T>(reader(cached));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <typename Reader>
auto APIManager::postSigned(const QString& path, Json body, const QString& rawKey, Reader reader,
                            bool logOffline)
    -> QFuture<std::invoke_result_t<Reader, const SharedJson&>> {
    using T = std::invoke_result_t<Reader, const SharedJson&>;
    try {
        // The envelope (encryption, signature) only matters for what is sent:
        // a fresh cached answer is read before it is built.
        if (auto answer = readCached<T>(rawKey, reader)) return *std::move(answer);
        addCommonRequestInfo(body);
        const qint64 time = requestTime();
        addRequestValidationBodyInfo(time, body);
        const QByteArray bodyText = QByteArray::fromStdString(dumpCompact(body));
        const HeaderList headers = addRequestValidationHeaderInfo(time, bodyText);
        // Parsing and reading a large answer takes long: it runs on a worker
        // thread, and the result and the cache write come back to the GUI thread.
        return post(path, bodyText, headers, logOffline)
            .then(QtFuture::Launch::Async,
                  [reader, path](const QByteArray& body) {
                      const SharedJson response = parseAnswer(body, path);
                      const qint64 now = QDateTime::currentMSecsSinceEpoch();
                      // Only a response the reader accepts is cached.
                      T result = reader(response);
                      return std::make_shared<ReadAnswer<T>>(ReadAnswer<T>{
                          std::move(result), CacheManager::entryText(body, response, now), now});
                  })
            .then(guiContext(), [rawKey, cache = &cache_](std::shared_ptr<ReadAnswer<T>> answer) {
                cache->saveText(rawKey, answer->cacheText, answer->savedAtMs);
                return std::move(answer->result);
            });
    } catch (...) {
        return QtFuture::makeExceptionalFuture<T>(std::current_exception());
    }
}

template <typename Reader>
auto APIManager::getMyCardDetail(const QString& id, Reader reader)
    -> QFuture<std::invoke_result_t<Reader, const SharedJson&>> {
    using T = std::invoke_result_t<Reader, const SharedJson&>;
    try {
        const QUrl address = myCardDocumentUrl(id);
        const QString rawKey = QStringLiteral("my_card_detail_") + id;
        if (auto answer = readCached<T>(rawKey, reader)) return *std::move(answer);
        // getJsonObject fails on an error status, a time-out or a body that is
        // not a JSON object; only a document that reads is kept.
        // The reader changes the caller's card, so it runs on the GUI thread.
        return fetchJsonObject(address).then(
            guiContext(),
            [reader, rawKey, cache = &cache_](const std::shared_ptr<const ParsedAnswer>& answer) {
                T result = reader(answer->json);
                cache->saveText(rawKey, answer->cacheText, answer->savedAtMs);
                return result;
            });
    } catch (...) {
        return QtFuture::makeExceptionalFuture<T>(std::current_exception());
    }
}

}  // namespace quendra
