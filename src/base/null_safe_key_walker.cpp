/*
 * Steps a JsonElement through object members. A null or absent level is replaced by an empty
 * object, so the following steps find nothing instead of failing.
 */
#include "null_safe_key_walker.h"

namespace quendra {

JsonElement NullSafeKeyWalker::emptyMap() {
    // The empty object lives for the whole program, so the walker may hold its element after any
    // step.
    static const SharedJson empty;
    return empty.value();
}

NullSafeKeyWalker& NullSafeKeyWalker::operator[](std::string_view key) {
    if (value_.is_null()) {
        value_ = emptyMap();
        return *this;
    }
    if (!value_.is_object()) {
        throw JsonReadError("expected an object before \"" + std::string(key) + "\", found " +
                            typeName(value_));
    }
    const auto member = presentMember(value_, key);
    value_ = member ? *member : emptyMap();
    return *this;
}

std::optional<JsonElement> NullSafeKeyWalker::map() const {
    // An absent level and a literal {} both give none.
    if (!value_.is_object() || value_.get_object().value_unsafe().size() == 0) return std::nullopt;
    return value_;
}

}  // namespace quendra
