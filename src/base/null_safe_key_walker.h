// Walks nested JSON by keys; a missing or null level becomes an empty map, so
// walker["result"]["pagination_info"]["qd_card_id_count"] never fails on absence.
#pragma once

#include <optional>
#include <string_view>

#include "json_dom.h"

namespace quendra {

class NullSafeKeyWalker {
public:
    // The walked value's document must outlive the walker.
    explicit NullSafeKeyWalker(JsonElement value) : value_(value) {}

    // Steps into key. A level that holds neither a map nor null throws
    // JsonReadError (the walker only protects against absence).
    NullSafeKeyWalker& operator[](std::string_view key);

    JsonElement value() const { return value_; }
    // The current value when it is a non-empty map; none otherwise.
    std::optional<JsonElement> map() const;

    static JsonElement emptyMap();

private:
    JsonElement value_;
};

}  // namespace quendra
