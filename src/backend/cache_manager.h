// Back-end responses on disk in box "cache": the JSON text of a response with
// its saving time in "timestamp", under the SHA-256 of a caller-chosen key.
#pragma once

#include <QString>

#include "base/json.h"

namespace quendra {

class Box;

class CacheManager {
public:
    static CacheManager& shared();

    // The open "cache" box; throws std::runtime_error when it is not open.
    Box& getBox() const;
    // SHA-256 of the raw key's UTF-8 bytes, 64 lower-case hex characters.
    static QString getCacheKey(const QString& rawKey);

    // Sets "timestamp" (now, in ms) in response, in place or appended, and
    // stores its text under the key, replacing any earlier value.
    void saveJSON(const QString& rawKey, Json& response);
    void saveJSON(const QString& rawKey, Json& response, qint64 nowMs);
    // The stored map, or an empty map when nothing is stored; a stored text
    // that is not JSON throws JsonReadError.
    Json loadJSON(const QString& rawKey) const;

private:
    CacheManager() = default;
};

}  // namespace quendra
