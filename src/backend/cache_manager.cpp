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

QByteArray CacheManager::entryText(Json& response, qint64 nowMs) {
    response["timestamp"] = nowMs;
    return QByteArray::fromStdString(dumpCompact(response));
}

QByteArray CacheManager::entryText(const QByteArray& body, const SharedJson& response,
                                   qint64 nowMs) {
    // The body parsed as this object, so its last "}" closes it and only
    // white space follows.
    const qsizetype end = body.lastIndexOf('}');
    const JsonElement object = response.value();
    if (!object.is_object() || object.get_object().value_unsafe().size() == 0 ||
        jsonread::member(object, "timestamp") || end < 0) {
        // "timestamp" replaced in place, or the first member: rare enough to write anew.
        Json copy = toOrderedJson(object);
        return entryText(copy, nowMs);
    }
    QByteArray text;
    text.reserve(body.size() + 32 + SharedJson::kSpareBytes);
    text.append(body.constData(), end);
    text.append(",\"timestamp\":").append(QByteArray::number(nowMs)).append('}');
    return text;
}

void CacheManager::saveText(const QString& rawKey, const QByteArray& text, qint64 nowMs) {
    // The box reports its own write failures; the answer does not wait for the disk.
    getBox().put(getCacheKey(rawKey), text, nowMs);
}

void CacheManager::limitBox(qint64 maxBytes) {
    getBox().setRetention({.maxAgeMs = APIManager::kCacheValidityMs, .maxBytes = maxBytes});
}

SharedJson CacheManager::loadJSON(const QString& rawKey) const {
    const std::optional<QByteArray> stored =
        getBox().getUtf8(getCacheKey(rawKey), SharedJson::kSpareBytes);
    if (!stored) return {};
    try {
        SharedJson value = SharedJson::parse(*stored);
        if (value.value().is_object()) return value;
    } catch (const JsonReadError&) {
    }
    // An entry that cannot be read is a miss: the answer is fetched and
    // overwrites it, instead of failing the request for good.
    qCDebug(lcBackend).noquote() << "an unreadable cache entry is ignored";
    return {};
}

}  // namespace quendra
