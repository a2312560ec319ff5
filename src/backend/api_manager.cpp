/*
 * Builds, signs and sends requests to the back-end and checks their answers. The constructor
 * validates the settings into configurationError_, which makes post fail before sending, while
 * fetchBody makes its own checks on the URL it is given. Every request goes through send, which
 * adds TLS and a time-out, limits how much of the body is held, and settles a QPromise from the
 * reply's finished signal via checkedBody. postSigned and getMyCardDetail first try the cache,
 * otherwise parse the answer on a worker thread and write the cache on the GUI thread.
 */
#include "api_manager.h"

#include <uuid/uuid.h>

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>
#include <chrono>

#include "backend_log.h"
#include "cache_manager.h"
#include "crypto_utils.h"
#include "null_safe_key_walker.h"

namespace quendra {

namespace {

// AES-256 takes a 32-byte key, which signingKey builds by padding the decimal time.
constexpr int kKeyLength = 32;
// What the network layer holds of an answer before it is taken out.
constexpr qint64 kReadChunkBytes = 256 * 1024;
// The IV is the key from this offset on: its last 16 bytes, one AES block.
constexpr int kIvOffset = 16;

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Puts an already-thrown exception into a finished future, so failures found before sending reach
// callers the same way as network ones.
template <typename T>
QFuture<T> failedFuture(const std::exception_ptr& error) {
    return QtFuture::makeExceptionalFuture<T>(error);
}

// The message of a JSON error body, when the back-end sent one.
QString errorDetail(const QByteArray& bytes) {
    // A body that is not JSON or not an object yields an empty string, so the HTTP error is
    // reported without a detail instead of failing again here.
    try {
        const SharedJson body = SharedJson::parse(bytes);
        if (!body.value().is_object()) return {};
        NullSafeKeyWalker walker(body);
        const JsonElement message = walker["error"]["message"].value();
        return message.is_string() ? jsonread::textOf(message) : QString();
    } catch (const JsonReadError&) {
        return {};
    }
}

// Why reading an answer stopped early.
enum class CutOff { none, timedOut, tooLarge };

// The body of a 2xx answer in reply; bytes holds what was read from it before
// it finished.
QByteArray checkedBody(QNetworkReply* reply, QByteArray bytes, CutOff cutOff, qint64 maxBytes,
                       const QString& path) {
    // An aborted reply also reports an error, so the reason send recorded is checked before the
    // reply's own state.
    if (cutOff == CutOff::timedOut) {
        throw ApiError(QStringLiteral("no answer from the back-end within %1 seconds (%2)")
                           .arg(APIManager::kTimeoutMs / 1000)
                           .arg(path)
                           .toStdString());
    }
    if (cutOff == CutOff::tooLarge) {
        throw ApiError(QStringLiteral("the back-end's answer to %1 is longer than %2 bytes")
                           .arg(path)
                           .arg(maxBytes)
                           .toStdString());
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Bytes still buffered after the last readyRead are appended, so bytes holds the whole body.
    bytes += reply->readAll();
    // No status means no HTTP answer arrived at all, such as a refused connection or a TLS
    // failure, so the network error text is used.
    if (!status.isValid()) {
        throw ApiError(
            QStringLiteral("request %1 failed: %2").arg(path, reply->errorString()).toStdString());
    }
    const int code = status.toInt();
    // Every status outside 2xx fails, including 3xx since redirects are not followed; e.g. 404
    // with {"error":{"message":"gone"}} to /search becomes "the back-end answered HTTP 404 to
    // /search: gone".
    if (code < 200 || code > 299) {
        const QString detail = errorDetail(bytes);
        throw ApiError(QStringLiteral("the back-end answered HTTP %1 to %2%3")
                           .arg(code)
                           .arg(path, detail.isEmpty() ? QString() : QStringLiteral(": ") + detail)
                           .toStdString());
    }
    // A 2xx status can still come with a transport error, such as a connection dropped mid-body,
    // and that fails too.
    if (reply->error() != QNetworkReply::NoError) {
        throw ApiError(
            QStringLiteral("request %1 failed: %2").arg(path, reply->errorString()).toStdString());
    }
    return bytes;
}

}  // namespace

// The checks run in order and each failing one overwrites configurationError_, so the last
// failure's message is the one reported; the manager is still built, and post refuses every
// request while the message is set.
APIManager::APIManager(const DeploymentSettings& settings, CacheManager& cache)
    : baseUrl_(settings.apiBaseUrl),
      clientCode_(settings.clientCode),
      keyFiller_(settings.keyFiller),
      maxResponseBytes_(settings.maxResponseBytes),
      cache_(cache) {
    defaultHeaders_ = {
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
        {QByteArrayLiteral("Authorization"),
         QByteArrayLiteral("Token ") + settings.apiToken.toUtf8()},
    };
    const QUrl url(baseUrl_);
    // An address without a host, such as a bare path, is refused along with unparsable ones.
    if (!url.isValid() || url.host().isEmpty()) {
        configurationError_ = QStringLiteral("the back-end address is not a valid URL");
    } else if (url.scheme() != QLatin1String("https") &&
               !(url.scheme() == QLatin1String("http") && isLoopbackHost(url.host()))) {
        configurationError_ =
            QStringLiteral(
                "the back-end address must use https unless its host is a loopback "
                "address (host %1)")
                .arg(url.host());
    }
    if (maxResponseBytes_ <= 0) {
        configurationError_ =
            QStringLiteral("the maxResponseBytes setting must be a positive whole number");
    }
    // One ASCII character is one UTF-8 byte, so padding in signingKey yields exactly 32 bytes.
    if (keyFiller_.size() != 1 || keyFiller_.at(0).unicode() > 0x7f) {
        configurationError_ = QStringLiteral("the key filler setting must be one ASCII character");
    }
    // An empty path leaves only the default authorities trusted.
    if (!settings.caCertificates.isEmpty()) {
        const auto authorities = QSslCertificate::fromPath(settings.caCertificates, QSsl::Pem);
        if (authorities.isEmpty()) {
            configurationError_ = QStringLiteral("no certificate authority could be read from %1")
                                      .arg(settings.caCertificates);
        }
        extraAuthorities_ = authorities;
    }
}

APIManager::~APIManager() {
    // network_ has no QObject parent, so the manager deletes it; data() is null if it was never
    // made or is already gone, and deleting null does nothing.
    delete network_.data();
}

QNetworkAccessManager& APIManager::network() {
    // Made on first use on the calling thread; guiContext returns this object, so continuations
    // given it run on the thread that first called network().
    if (!network_) network_ = new QNetworkAccessManager();
    return *network_;
}

const QSslConfiguration& APIManager::sslConfiguration() {
    if (!sslConfiguration_) {
        // Copied once from the process default, with the configured authorities added on top.
        sslConfiguration_ = QSslConfiguration::defaultConfiguration();
        sslConfiguration_->addCaCertificates(extraAuthorities_);
    }
    return *sslConfiguration_;
}

qint64 APIManager::requestTime() {
    using namespace std::chrono;
    // Integer division truncates microseconds to whole milliseconds.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1000;
}

Json APIManager::getCommonRequestInfo() const {
    uuid_t uuid;
    // A time-based UUID from libuuid, written as 36 lowercase characters plus the terminator,
    // hence 37 bytes.
    uuid_generate_time(uuid);
    char text[37];
    uuid_unparse_lower(uuid, text);
    Json info = Json::object();
    info["client_code"] = clientCode_.toStdString();
    info["req_id"] = std::string(text);
    return info;
}

Json& APIManager::addCommonRequestInfo(Json& body) const {
    // Replaces any earlier req_info, so each call brings a new req_id.
    body["req_info"] = getCommonRequestInfo();
    return body;
}

QByteArray APIManager::signingKey(qint64 requestTime) const {
    const QByteArray decimal = QByteArray::number(requestTime);
    const QByteArray filler = keyFiller_.toUtf8().left(1);
    // A time of 32 digits or more keeps only its last 32; otherwise the filler pads on the left,
    // e.g. 12345 becomes 27 filler characters followed by 12345.
    if (filler.isEmpty() || decimal.size() >= kKeyLength) return decimal.right(kKeyLength);
    return filler.repeated(kKeyLength - decimal.size()) + decimal;
}

Json& APIManager::addRequestValidationBodyInfo(qint64 requestTime, Json& body) const {
    const auto info = body.find("req_info");
    // The envelope must exist before it is signed; calling out of order is a programming error,
    // hence logic_error rather than ApiError.
    if (info == body.end() || !info->is_object()) {
        throw std::logic_error("addCommonRequestInfo must run before the body is signed");
    }
    const QByteArray key = signingKey(requestTime);
    // The decimal time is encrypted with the padded key and its second half as IV, then
    // base64url-encoded into req_id, replacing the UUID.
    const QByteArray encrypted =
        crypto::aes256CbcEncrypt(key, key.mid(kIvOffset), QByteArray::number(requestTime));
    (*info)["req_id"] = crypto::base64Url(encrypted).toStdString();
    (*info)["requested_at"] = requestTime;
    return body;
}

HeaderList APIManager::addRequestValidationHeaderInfo(qint64 requestTime,
                                                      const QByteArray& bodyText) const {
    HeaderList headers;
    headers.reserve(defaultHeaders_.size() + 1);
    // The HMAC covers the exact bytes that will be posted, so the body text must not be serialized
    // again after this; req-key comes before the defaults.
    headers.emplace_back(QByteArrayLiteral("req-key"),
                         crypto::base64Url(crypto::hmacSha256(signingKey(requestTime), bodyText)));
    headers.insert(headers.end(), defaultHeaders_.begin(), defaultHeaders_.end());
    return headers;
}

bool APIManager::hasValidClientCache(JsonElement response) {
    return hasValidClientCache(response, QDateTime::currentMSecsSinceEpoch());
}

bool APIManager::hasValidClientCache(JsonElement response, qint64 nowMs) {
    // Without a timestamp an entry is never fresh, so it is fetched again.
    const auto timestamp = presentMember(response, "timestamp");
    if (!timestamp) return false;
    // Fresh when now - timestamp < validity; said so that no subtraction overflows.
    switch (timestamp->type()) {
        case simdjson::dom::element_type::INT64:
            // E.g. at nowMs 10,000,000 a timestamp of 8,200,001 is fresh and 8,200,000 is not.
            return jsonread::integerOf(*timestamp) > nowMs - kCacheValidityMs;
        case simdjson::dom::element_type::UINT64:
            return true;  // later than any clock: the clock was set back
        case simdjson::dom::element_type::DOUBLE:
            // A double is compared by subtraction in floating point, where the result cannot wrap
            // around.
            return double(nowMs) - timestamp->get_double().value_unsafe() < kCacheValidityMs;
        default:
            // A string, boolean or any other type never counts as fresh.
            return false;
    }
}

SharedJson APIManager::parseAnswer(const QByteArray& body, const QString& path) {
    SharedJson response;
    try {
        // The parser refuses deep nesting: nothing later recurses that far.
        response = SharedJson::parse(body);
    } catch (const JsonSyntaxError& error) {
        // Too deep a nesting gets its own message naming kMaxJsonDepth; every other syntax error
        // is reported as not JSON.
        if (error.tooDeep()) {
            throw ApiError(QStringLiteral("the back-end's answer to %1 nests deeper than %2 levels")
                               .arg(path)
                               .arg(kMaxJsonDepth)
                               .toStdString());
        }
        throw ApiError(
            QStringLiteral("the back-end's answer to %1 is not JSON").arg(path).toStdString());
    }
    // Valid JSON that is not an object is refused as well, e.g. an answer of [] fails here under
    // the name typeName gives it.
    if (!response.value().is_object()) {
        throw ApiError(QStringLiteral("the back-end's answer to %1 is a JSON %2, not an object")
                           .arg(path, QString::fromLatin1(typeName(response)))
                           .toStdString());
    }
    return response;
}

QObject* APIManager::guiContext() {
    return &network();
}

QFuture<QByteArray> APIManager::post(const QString& path, const QByteArray& bodyText,
                                     const HeaderList& headers, bool logOffline) {
    // A bad setting fails every post before any header is built or anything is sent.
    if (!configurationError_.isEmpty()) {
        return failedFuture<QByteArray>(
            std::make_exception_ptr(ApiError(configurationError_.toStdString())));
    }
    QNetworkRequest request(QUrl(baseUrl_ + path));
    for (const auto& [name, value] : headers) {
        // Content-Type gets the charset appended, turning the default into application/json;
        // charset=utf-8; every other header passes unchanged.
        request.setRawHeader(name, name == "Content-Type" ? value + "; charset=utf-8" : value);
    }
    return send(request, bodyText, path, logOffline);
}

QFuture<Json> APIManager::getJsonObject(const QUrl& url) {
    // Parsing runs on a worker thread in fetchJsonObject; only the conversion to ordered Json
    // comes back to the GUI thread.
    return fetchJsonObject(url).then(guiContext(),
                                     [](const std::shared_ptr<const ParsedAnswer>& answer) {
                                         return toOrderedJson(answer->json);
                                     });
}

QFuture<std::shared_ptr<const APIManager::ParsedAnswer>> APIManager::fetchJsonObject(
    const QUrl& url) {
    const QString path = url.path();
    // Runs on a pool thread; path is copied into the lambda, so the caller's url need not live
    // that long.
    return fetchBody(url).then(QtFuture::Launch::Async, [path](const QByteArray& body) {
        SharedJson json = parseAnswer(body, path);
        // One time serves both the cache text and savedAtMs, so the two agree.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QByteArray text = CacheManager::entryText(body, json, now);
        return std::make_shared<const ParsedAnswer>(
            ParsedAnswer{std::move(json), std::move(text), now});
    });
}

QFuture<QByteArray> APIManager::fetchBody(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return failedFuture<QByteArray>(std::make_exception_ptr(ApiError(
            QStringLiteral("%1 is not a valid address").arg(url.toString()).toStdString())));
    }
    if (url.scheme() != QLatin1String("https") &&
        !(url.scheme() == QLatin1String("http") && isLoopbackHost(url.host()))) {
        return failedFuture<QByteArray>(std::make_exception_ptr(
            ApiError(QStringLiteral("%1 must use https unless its host is a loopback address")
                         .arg(url.toString())
                         .toStdString())));
    }
    // This path does not consult configurationError_; with a limit of zero or less, any non-empty
    // answer would be cut off at once.
    if (maxResponseBytes_ <= 0) {
        return failedFuture<QByteArray>(std::make_exception_ptr(
            ApiError("the maxResponseBytes setting must be a positive whole number")));
    }
    // No body makes send issue a GET; logOffline is false, so a failure here never consults
    // isOnline.
    return send(QNetworkRequest(url), std::nullopt, url.path(), false);
}

void APIManager::dropSpoiledConnections() {
    // Acts only after a reply was cut off and once no reply is pending; network_ is null before
    // the first request.
    if (!connectionsSpoiled_ || repliesInFlight_ > 0 || !network_) return;
    connectionsSpoiled_ = false;
    network_->clearConnectionCache();
}

QFuture<QByteArray> APIManager::send(QNetworkRequest request, const std::optional<QByteArray>& body,
                                     const QString& what, bool logOffline) {
    // Redirects are not followed, so a plain http request never needs TLS.
    if (request.url().scheme() == QLatin1String("https"))
        request.setSslConfiguration(sslConfiguration());
    // With manual redirects a 3xx is the final answer, which checkedBody then refuses as outside
    // 2xx.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);

    // Connections spoiled by an earlier cut-off answer are cleared before this request could use
    // one, provided nothing else is in flight.
    dropSpoiledConnections();
    // Shared with the finished handler, the only place that gives the promise a result or
    // exception and finishes it.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    QNetworkReply* reply = body ? network().post(request, *body) : network().get(request);
    ++sentRequestCount_;
    // Decremented in the finished handler; sentRequestCount_ only ever grows.
    ++repliesInFlight_;

    auto cutOff = std::make_shared<CutOff>(CutOff::none);
    // The timer is the reply's child and dies with it; abort still makes the reply emit finished,
    // where cutOff turns the abort into a time-out error.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, cutOff] {
        *cutOff = CutOff::timedOut;
        qCDebug(lcBackend).noquote() << "timeout";
        reply->abort();
    });
    // The limit covers the whole exchange, not idle time: an answer that keeps arriving for longer
    // than kTimeoutMs is still cut off.
    timer->start(kTimeoutMs);

    // Reading stops as soon as the answer is known to be too long: by its
    // announced length, or by what has arrived. What arrives is taken out of
    // the reply at once, so an endless body costs no more memory than the limit.
    const qint64 maxBytes = maxResponseBytes_;
    auto bytes = std::make_shared<QByteArray>();
    // Without the size the network thread reads an endless body as fast as it
    // comes and queues it where readyRead never fires; a size sent before the
    // thread has the request can be lost, so it is sent again at each step.
    const auto limitReading = [reply] { reply->setReadBufferSize(kReadChunkBytes); };
    limitReading();
    QMetaObject::invokeMethod(reply, limitReading, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, limitReading);
    QObject::connect(reply, &QNetworkReply::requestSent, reply, limitReading);
    // Only the first cause is kept: once cutOff is set, later size signals do nothing.
    const auto stopIfTooLong = [reply, cutOff, maxBytes](qint64 length) {
        if (length <= maxBytes || *cutOff != CutOff::none) return;
        *cutOff = CutOff::tooLarge;
        reply->abort();
    };
    // The announced length is checked as soon as the headers arrive, so an oversized body is
    // refused before it is read; e.g. with a limit of 1,000,000, a length of 1,000,001 aborts.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stopIfTooLong] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) stopIfTooLong(length.toLongLong());
    });
    // Each chunk is moved out of the reply and the running total checked against the limit.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, bytes, stopIfTooLong] {
        *bytes += reply->readAll();
        stopIfTooLong(bytes->size());
    });
    // Also counts bytes the network layer has received but readyRead has not yet handed over.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [stopIfTooLong](qint64 received, qint64) { stopIfTooLong(received); });

    // Copied now, so a later setOnlineCheck does not reach this request.
    const auto isOnline = isOnline_;
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [this, reply, promise, cutOff, bytes, maxBytes, what, isOnline, logOffline] {
            // deleteLater, because the reply is still emitting finished.
            reply->deleteLater();
            --repliesInFlight_;
            // A cut-off answer may still be arriving on its connection, so it is marked spoiled,
            // and the queued call clears it once no reply is pending.
            if (*cutOff != CutOff::none) {
                connectionsSpoiled_ = true;
                // Not from inside the reply's own abort: the network thread stops there.
                QMetaObject::invokeMethod(
                    network_, [this] { dropSpoiledConnections(); }, Qt::QueuedConnection);
            }
            try {
                // checkedBody either returns the whole body or throws; the exception goes into the
                // future, so callers see ApiError there.
                promise->addResult(checkedBody(reply, std::move(*bytes), *cutOff, maxBytes, what));
            } catch (...) {
                // Only the debug log depends on this check; the same exception goes to the future
                // either way.
                if (logOffline && isOnline && !isOnline()) {
                    qCDebug(lcBackend).noquote()
                        << ("인터넷 연결이 안되어있음. connection exception throw하게 변경 ");
                }
                promise->setException(std::current_exception());
            }
            // Reached on both paths, so a waiting continuation always runs.
            promise->finish();
        });
    return promise->future();
}

// An empty ids list still gives an empty qd_card_id_list array.
Json APIManager::cardDetailBody(const QStringList& ids) {
    Json idList = Json::array();
    for (const QString& id : ids) idList.push_back(id.toStdString());
    Json cardInfo = Json::object();
    cardInfo["qd_card_id_list"] = std::move(idList);
    Json body = Json::object();
    body["card_info"] = std::move(cardInfo);
    return body;
}

}  // namespace quendra
