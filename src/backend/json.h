// The JSON map of requests and responses: insertion-ordered, so a body keeps
// the member order it was built in (the request signature covers its text).
#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quendra {

using Json = nlohmann::ordered_json;

// A response or document that does not have the expected shape.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compact text, members in insertion order, non-ASCII written as UTF-8.
inline std::string dumpCompact(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A member counts as present when it exists with a value other than null.
inline const Json* presentMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// The text member key of object: "" when absent or null; another JSON type
// is a read error.
inline QString readText(const Json& object, std::string_view key) {
    const Json* member = presentMember(object, key);
    if (!member) return {};
    if (!member->is_string()) {
        throw JsonReadError("\"" + std::string(key) + "\" is a " + member->type_name() +
                            ", expected a string");
    }
    return QString::fromStdString(member->get_ref<const std::string&>());
}

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace quendra
