// Reading helpers shared by the my-card readers. Members are lenient: a member
// of the wrong JSON type takes its default. The strict variants throw
// MyCardFormatError instead, which ends the reading of the whole response.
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

using MyCardJson = nlohmann::ordered_json;

class MyCardFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace mycardjson {

// The member, or nullptr when the value is not an object or lacks it.
inline const MyCardJson* member(const MyCardJson& object, const char* key) {
    if (!object.is_object()) return nullptr;
    // string_view: no std::string is made for the key of every lookup.
    const auto it = object.find(std::string_view(key));
    return it == object.end() ? nullptr : &*it;
}

inline bool isInteger(const MyCardJson& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return true;
    // Unsigned values only count when they fit the signed 64-bit range.
    return value.is_number_unsigned() &&
           value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max());
}

inline QString text(const MyCardJson& object, const char* key, const QString& fallback = {}) {
    const auto* value = member(object, key);
    if (!value || !value->is_string()) return fallback;
    return QString::fromStdString(value->get_ref<const std::string&>());
}

inline qint64 integer(const MyCardJson& object, const char* key, qint64 fallback = 0) {
    const auto* value = member(object, key);
    if (!value || !isInteger(*value)) return fallback;
    return value->get<qint64>();
}

[[noreturn]] inline void fail(const char* key, const char* expected) {
    throw MyCardFormatError(std::string("my-card data: member \"") + key + "\" must be " +
                            expected);
}

inline QString strictText(const MyCardJson& object, const char* key) {
    const auto* value = member(object, key);
    if (!value || !value->is_string()) fail(key, "a string");
    return QString::fromStdString(value->get_ref<const std::string&>());
}

inline qint64 strictInteger(const MyCardJson& object, const char* key) {
    const auto* value = member(object, key);
    if (!value || !isInteger(*value)) fail(key, "an integer");
    return value->get<qint64>();
}

// A text that may be absent or null (default) but not of another type.
inline QString optionalStrictText(const MyCardJson& object, const char* key,
                                  const QString& fallback = {}) {
    const auto* value = member(object, key);
    if (!value || value->is_null()) return fallback;
    if (!value->is_string()) fail(key, "a string");
    return QString::fromStdString(value->get_ref<const std::string&>());
}

inline qint64 optionalStrictInteger(const MyCardJson& object, const char* key,
                                    qint64 fallback = 0) {
    const auto* value = member(object, key);
    if (!value || value->is_null()) return fallback;
    if (!isInteger(*value)) fail(key, "an integer");
    return value->get<qint64>();
}

// The member as an array; anything else counts as an empty array.
inline const MyCardJson& array(const MyCardJson& object, const char* key) {
    static const MyCardJson empty = MyCardJson::array();
    const auto* value = member(object, key);
    return value && value->is_array() ? *value : empty;
}

// An array element that must be an object.
inline const MyCardJson& objectElement(const MyCardJson& element, const char* arrayKey) {
    if (!element.is_object()) fail(arrayKey, "an array of objects");
    return element;
}

}  // namespace mycardjson
}  // namespace quendra
