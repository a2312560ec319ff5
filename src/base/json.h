// The JSON map of requests and responses: insertion-ordered, so a body keeps
// the member order it was built in (the request signature covers its text).
#pragma once

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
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

// Real answers and documents nest fewer than ten levels. Copying, comparing and
// writing a value recurse once per level, so deeper text is refused unparsed.
inline constexpr int kMaxJsonDepth = 64;

// Whether the JSON text opens more than maxDepth arrays or objects inside one
// another. Brackets inside strings do not count; the text need not be valid.
inline bool nestsDeeperThan(std::string_view text, int maxDepth = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// Texts from the back-end are shown, never edited: a name of megabytes would
// hold the window for seconds in text layout. Longer texts are cut to this many
// UTF-16 units and end with "…".
inline constexpr qsizetype kMaxDisplayTextLength = 500;

// The UTF-8 text as shown: cut as above, never inside a surrogate pair. Only
// the bytes that can be shown are decoded.
inline QString displayText(std::string_view utf8) {
    // A UTF-16 unit takes at most three bytes, so this prefix holds more units
    // than are shown.
    constexpr std::size_t kPrefixBytes = std::size_t(kMaxDisplayTextLength + 1) * 3;
    const bool whole = utf8.size() <= kPrefixBytes;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(whole ? utf8.size() : kPrefixBytes));
    if (whole && text.size() <= kMaxDisplayTextLength) return text;
    if (text.size() > kMaxDisplayTextLength) {
        qsizetype keep = kMaxDisplayTextLength;
        if (text.at(keep - 1).isHighSurrogate()) --keep;
        text.truncate(keep);
    }
    return text + QChar(0x2026);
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

// The text readers give display texts (see displayText).
inline QString textOf(const Json& string) {
    return displayText(string.get_ref<const std::string&>());
}

inline QString text(const Json& object, std::string_view key, const QString& fallback = {}) {
    const auto* value = member(object, key);
    if (!value || !value->is_string()) return fallback;
    return textOf(*value);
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
    return textOf(*value);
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
    return textOf(*value);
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
// is a read error. A display text (see displayText).
inline QString readText(const Json& object, std::string_view key) {
    return jsonread::optionalStrictText(object, key);
}

// The whole text, for what is never laid out: addresses and keys.
inline QString readFullText(const Json& object, std::string_view key) {
    const Json* value = presentMember(object, key);
    if (!value) return {};
    if (!value->is_string()) jsonread::fail(key, "a string");
    return QString::fromStdString(value->get_ref<const std::string&>());
}

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace quendra
