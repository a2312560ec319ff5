// The JSON map of requests and responses: insertion-ordered, so a body keeps
// the member order it was built in (the request signature covers its text).
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <limits>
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

// Member lookups of the readers. Lenient ones give a member of the wrong JSON
// type its default; strict ones throw JsonReadError, which ends the reading
// of the whole response.
namespace jsonread {

// The member, or nullptr when the value is not an object or lacks it.
inline const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    // string_view: no std::string is made for the key of every lookup.
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

inline bool isInteger(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return true;
    // Unsigned values only count when they fit the signed 64-bit range.
    return value.is_number_unsigned() &&
           value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max());
}

inline QString text(const Json& object, std::string_view key, const QString& fallback = {}) {
    const auto* value = member(object, key);
    if (!value || !value->is_string()) return fallback;
    return QString::fromStdString(value->get_ref<const std::string&>());
}

inline qint64 integer(const Json& object, std::string_view key, qint64 fallback = 0) {
    const auto* value = member(object, key);
    if (!value || !isInteger(*value)) return fallback;
    return value->get<qint64>();
}

[[noreturn]] inline void fail(std::string_view key, const char* expected) {
    throw JsonReadError("member \"" + std::string(key) + "\" must be " + expected);
}

inline QString strictText(const Json& object, std::string_view key) {
    const auto* value = member(object, key);
    if (!value || !value->is_string()) fail(key, "a string");
    return QString::fromStdString(value->get_ref<const std::string&>());
}

inline qint64 strictInteger(const Json& object, std::string_view key) {
    const auto* value = member(object, key);
    if (!value || !isInteger(*value)) fail(key, "an integer");
    return value->get<qint64>();
}

// A text that may be absent or null (default) but not of another type.
inline QString optionalStrictText(const Json& object, std::string_view key,
                                  const QString& fallback = {}) {
    const auto* value = member(object, key);
    if (!value || value->is_null()) return fallback;
    if (!value->is_string()) fail(key, "a string");
    return QString::fromStdString(value->get_ref<const std::string&>());
}

inline qint64 optionalStrictInteger(const Json& object, std::string_view key, qint64 fallback = 0) {
    const auto* value = member(object, key);
    if (!value || value->is_null()) return fallback;
    if (!isInteger(*value)) fail(key, "an integer");
    return value->get<qint64>();
}

// The member as an array; anything else counts as an empty array.
inline const Json& array(const Json& object, std::string_view key) {
    static const Json empty = Json::array();
    const auto* value = member(object, key);
    return value && value->is_array() ? *value : empty;
}

// An array element that must be an object.
inline const Json& objectElement(const Json& element, std::string_view arrayKey) {
    if (!element.is_object()) fail(arrayKey, "an array of objects");
    return element;
}

}  // namespace jsonread

// A member counts as present when it exists with a value other than null.
inline const Json* presentMember(const Json& object, std::string_view key) {
    const Json* member = jsonread::member(object, key);
    return member && !member->is_null() ? member : nullptr;
}

// The text member key of object: "" when absent or null; another JSON type
// is a read error.
inline QString readText(const Json& object, std::string_view key) {
    return jsonread::optionalStrictText(object, key);
}

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace quendra
