// Back-end responses on disk in box "cache": the JSON text of a response with
// its saving time in "timestamp", under the SHA-256 of a caller-chosen key.
// The box keeps only what can still answer, within a size limit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "json_dom.h"

namespace quendra {

class Box;
class BoxStore;

class CacheManager {
public:
    // Keeps its entries in the store's box "cache", opened by the caller.
    explicit CacheManager(BoxStore& store) : store_(store) {}
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    // The open "cache" box; throws std::runtime_error when it is not open.
    Box& getBox() const;
    // SHA-256 of the raw key's UTF-8 bytes, 64 lower-case hex characters.
    static QString getCacheKey(const QString& rawKey);

    // Sets "timestamp" (now, in ms) in response, in place or appended, and
    // stores its text under the key, replacing any earlier value.
    void saveJSON(const QString& rawKey, Json& response);
    void saveJSON(const QString& rawKey, Json& response, qint64 nowMs);
    // What saveJSON stores: sets "timestamp" in response and gives its text.
    // Touches no box, so it may run on any thread.
    static QByteArray entryText(Json& response, qint64 nowMs);
    // The same for the answer body whose parsed object is response, made from
    // the body bytes themselves where it can (no "timestamp" yet): writing a
    // tree of megabytes costs about as much as parsing it.
    static QByteArray entryText(const QByteArray& body, const SharedJson& response, qint64 nowMs);
    // Stores text made by entryText(…, nowMs).
    void saveText(const QString& rawKey, const QByteArray& text, qint64 nowMs);
    // The stored object, parsed from the stored bytes as they are; an empty
    // object when nothing is stored or the stored text is not a JSON object
    // (a miss, which the next save overwrites).
    SharedJson loadJSON(const QString& rawKey) const;

    // Bounds the box, now and at every later write: entries past the validity
    // window are dropped (they can never answer again), then the oldest until
    // the rest weigh at most maxBytes.
    void limitBox(qint64 maxBytes = kDefaultMaxBytes);

    static constexpr qint64 kDefaultMaxBytes = 20LL * 1024 * 1024;

private:
    BoxStore& store_;
};

}  // namespace quendra
