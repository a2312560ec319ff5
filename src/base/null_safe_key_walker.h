// Walks nested JSON by keys; a missing or null level becomes an empty map, so
// walker["result"]["pagination_info"]["qd_card_id_count"] never fails on absence.
#pragma once

#include <string_view>

#include "json.h"

namespace quendra {

class NullSafeKeyWalker {
public:
    // Keeps a reference: the walked value must outlive the walker.
    explicit NullSafeKeyWalker(const Json& value) : value_(&value) {}

    // Steps into key. A level that holds neither a map nor null throws
    // JsonReadError (the walker only protects against absence).
    NullSafeKeyWalker& operator[](std::string_view key);

    const Json& value() const { return *value_; }
    // The current value when it is a non-empty map; null otherwise.
    const Json* map() const;

    static const Json& emptyMap();

private:
    const Json* value_;
};

}  // namespace quendra
