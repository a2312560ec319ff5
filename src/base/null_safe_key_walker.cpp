#include "null_safe_key_walker.h"

namespace quendra {

const Json& NullSafeKeyWalker::emptyMap() {
    static const Json empty = Json::object();
    return empty;
}

NullSafeKeyWalker& NullSafeKeyWalker::operator[](std::string_view key) {
    if (value_->is_null()) {
        value_ = &emptyMap();
        return *this;
    }
    if (!value_->is_object()) {
        throw JsonReadError("expected an object before \"" + std::string(key) + "\", found " +
                            value_->type_name());
    }
    const auto it = value_->find(key);
    value_ = (it == value_->end() || it->is_null()) ? &emptyMap() : &*it;
    return *this;
}

const Json* NullSafeKeyWalker::map() const {
    return value_->is_object() && !value_->empty() ? value_ : nullptr;
}

}  // namespace quendra
