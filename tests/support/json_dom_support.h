// Tests build their answers and documents as Json; the readers take parsed
// answers. This hands a built value to them as the back-end's text would be.
#pragma once

#include "json_dom.h"

namespace quendra::testing {

inline SharedJson dom(const Json& value) {
    return SharedJson::parse(dumpCompact(value));
}

// The parsed value as a map, for comparing with a built one.
inline Json ordered(JsonElement value) {
    return toOrderedJson(value);
}

}  // namespace quendra::testing
