// The back-end's address, fixed headers and request envelope, and the catalogue
// endpoints: every request body gets "req_info" with an encrypted request
// time, and its exact text is signed into the "req-key" header.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/deployment_settings.h"
#include "backend/json.h"
#include "catalog/card_model.h"
#include "catalog/search_result_model.h"

class QNetworkAccessManager;

namespace quendra {

class SearchContextModel;
class MyCardModel;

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

    // Configured from DeploymentSettings::current() on first use.
    static APIManager& shared();
    // A manager for other settings (tests, tools).
    explicit APIManager(const DeploymentSettings& settings);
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
    static bool hasValidClientCache(const Json& response);
    static bool hasValidClientCache(const Json& response, qint64 nowMs);

    QFuture<SearchResultModel> getSearchResult(SearchContextModel& context);
    QFuture<SearchResultModel> getNextPage(SearchContextModel& context);
    QFuture<QList<CardModel>> getCardDetailList(const QStringList& ids);

    // The user's cards, read from the built-in sample list in its order; sends nothing.
    QFuture<QList<std::shared_ptr<MyCardModel>>> getMyCardList();
    // Reads the card's monthly document (from the cache when fresh, else fetched
    // from the document address) into the card and completes with the same card.
    QFuture<std::shared_ptr<MyCardModel>> getMyCardDetail(std::shared_ptr<MyCardModel> card);
    // The card ids that have a sample document, in list order.
    static const QStringList& myCardIds();
    // Base address of the documents; empty means DeploymentSettings::current().
    void setMyCardDataUrl(const QString& url) { myCardDataUrl_ = url; }
    QString myCardDataUrl() const;

    // Tells whether the connectivity watch last found the internet reachable;
    // only used to explain a failed search in the debug log.
    void setOnlineCheck(std::function<bool()> isOnline) { isOnline_ = std::move(isOnline); }

    // Number of requests sent over the network so far.
    int sentRequestCount() const { return sentRequestCount_; }

private:
    // Signs body, answers from the cache under rawKey when fresh, otherwise
    // posts it to baseUrl + path. reader turns the response into the result;
    // only a response it accepts is cached.
    template <typename T, typename Reader>
    QFuture<T> postSigned(const QString& path, Json body, const QString& rawKey, Reader reader,
                          bool logOffline);
    // Posts and completes with the response object (or fails).
    QFuture<Json> post(const QString& path, const QByteArray& bodyText, const HeaderList& headers,
                       bool logOffline);
    QNetworkAccessManager& network();

    QString baseUrl_;
    HeaderList defaultHeaders_;
    QString clientCode_;
    QString keyFiller_;
    QString configurationError_;
    QSslConfiguration sslConfiguration_;
    QPointer<QNetworkAccessManager> network_;
    std::function<bool()> isOnline_;
    int sentRequestCount_ = 0;
    QString myCardDataUrl_;
};

}  // namespace quendra
