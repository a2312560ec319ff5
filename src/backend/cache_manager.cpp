#include "cache_manager.h"

#include <QDateTime>

#include "api_manager.h"
#include "backend_log.h"
#include "box_store.h"
#include "crypto_utils.h"

namespace quendra {

Box& CacheManager::getBox() const {
    Box* box = store_.box(QStringLiteral("cache"));
    if (!box) throw std::runtime_error("the response cache (box \"cache\") is not open");
    return *box;
}

QString CacheManager::getCacheKey(const QString& rawKey) {
    return crypto::sha256Hex(rawKey.toUtf8());
}

void CacheManager::saveJSON(const QString& rawKey, Json& response) {
    saveJSON(rawKey, response, QDateTime::currentMSecsSinceEpoch());
}

void CacheManager::saveJSON(const QString& rawKey, Json& response, qint64 nowMs) {
    saveText(rawKey, entryText(response, nowMs), nowMs);
}

QString CacheManager::entryText(Json& response, qint64 nowMs) {
    response["timestamp"] = nowMs;
    return QString::fromStdString(dumpCompact(response));
}

QString CacheManager::entryText(const QByteArray& body, const Json& response, qint64 nowMs) {
    // The body parsed as this object, so its last "}" closes it and only
    // white space follows.
    const qsizetype end = body.lastIndexOf('}');
    if (!response.is_object() || response.empty() || response.contains("timestamp") || end < 0) {
        Json copy = response;
        return entryText(copy, nowMs);
    }
    QByteArray text;
    text.reserve(body.size() + 32);
    text.append(body.constData(), end);
    text.append(",\"timestamp\":").append(QByteArray::number(nowMs)).append('}');
    return QString::fromUtf8(text);
}

void CacheManager::saveText(const QString& rawKey, const QString& text, qint64 nowMs) {
    // The box reports its own write failures; the answer does not wait for the disk.
    getBox().put(getCacheKey(rawKey), text, nowMs);
}

void CacheManager::limitBox(qint64 maxBytes) {
    getBox().setRetention({.maxAgeMs = APIManager::kCacheValidityMs, .maxBytes = maxBytes});
}

Json CacheManager::loadJSON(const QString& rawKey) const {
    const auto stored = getBox().get(getCacheKey(rawKey));
    if (!stored) return Json::object();
    const QByteArray text = stored->toString().toUtf8();
    // Nothing deeper is ever stored; an entry that is must not be built at all.
    const bool tooDeep =
        nestsDeeperThan(std::string_view(text.constData(), std::size_t(text.size())));
    Json value = tooDeep ? Json(Json::value_t::discarded)
                         : Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        // An entry that cannot be read is a miss: the answer is fetched and
        // overwrites it, instead of failing the request for good.
        qCDebug(lcBackend).noquote() << "an unreadable cache entry is ignored";
        return Json::object();
    }
    return value;
}

}  // namespace quendra
