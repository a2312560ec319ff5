// Reading answers and documents: simdjson's DOM, with the member lookups of
// the readers. Lenient lookups give a member of the wrong JSON type its
// default; strict ones throw JsonReadError, which ends the reading of the
// whole response. Writing JSON (request bodies) stays with Json.
#pragma once

#include <simdjson.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"

namespace quendra {

using JsonElement = simdjson::dom::element;
using JsonArray = simdjson::dom::array;
using JsonObject = simdjson::dom::object;

// Text that is not JSON, or nests deeper than kMaxJsonDepth.
class JsonSyntaxError : public JsonReadError {
public:
    JsonSyntaxError(const std::string& what, bool tooDeep)
        : JsonReadError(what), tooDeep_(tooDeep) {}
    bool tooDeep() const { return tooDeep_; }

private:
    bool tooDeep_;
};

// A value inside a parsed JSON text. Copies share the one parsed document, so
// a model may keep a part of an answer without copying it; elements taken from
// it stay valid while any copy lives. The document is never changed.
class SharedJson {
public:
    // The empty object.
    SharedJson();

    // Parses UTF-8 JSON text (a leading byte-order mark is skipped). Throws
    // JsonSyntaxError. Nesting is limited to kMaxJsonDepth levels, so a deep
    // text is the ordinary error, never a deep recursion later.
    static SharedJson parse(std::string_view text);
    static SharedJson parse(const char* text) { return parse(std::string_view(text)); }
    static SharedJson parse(const char* first, const char* last) {
        return parse(std::string_view(first, std::size_t(last - first)));
    }
    // Parses in place when the array has spare capacity for the parser's
    // read-ahead (see kSpareBytes), else from a copy.
    static SharedJson parse(const QByteArray& text);

    // The parser reads this many bytes past the text.
    static constexpr qsizetype kSpareBytes = qsizetype(simdjson::SIMDJSON_PADDING);

    JsonElement value() const { return element_; }
    // Readers take elements; a SharedJson can be handed to them directly (it
    // must outlive the call, as a temporary argument does).
    operator JsonElement() const { return element_; }
    // Another element of the same document, sharing it.
    SharedJson at(JsonElement element) const { return SharedJson(document_, element); }

    // Same JSON: same types, values, and members in the same order.
    bool operator==(const SharedJson& other) const;

private:
    static SharedJson parseBytes(const char* data, std::size_t size, bool padded);
    SharedJson(std::shared_ptr<const simdjson::dom::document> document, JsonElement element)
        : document_(std::move(document)), element_(element) {}

    std::shared_ptr<const simdjson::dom::document> document_;
    JsonElement element_;
};

// "object", "array", "string", "number", "boolean" or "null".
const char* typeName(JsonElement value);
// Same types and values, members in the same order.
bool sameJson(JsonElement a, JsonElement b);
// The value as an insertion-ordered map, for what is written again: a page's
// pagination sent back with the next request, a card in a log line.
Json toOrderedJson(JsonElement value);
// Compact JSON text of the value.
std::string compactText(JsonElement value);

namespace jsonread {

// The member, or none when the value is not an object or lacks it.
inline std::optional<JsonElement> member(JsonElement object, std::string_view key) {
    JsonObject members;
    if (object.get_object().get(members) != simdjson::SUCCESS) return std::nullopt;
    JsonElement value;
    if (members.at_key(key).get(value) != simdjson::SUCCESS) return std::nullopt;
    return value;
}

// A JSON integer in the signed 64-bit range.
inline bool isInteger(JsonElement value) {
    return value.type() == simdjson::dom::element_type::INT64;
}

// The string's bytes; "" for another type.
inline std::string_view stringOf(JsonElement string) {
    return string.is_string() ? string.get_string().value_unsafe() : std::string_view();
}

// The integer; 0 for another type.
inline qint64 integerOf(JsonElement integer) {
    return isInteger(integer) ? qint64(integer.get_int64().value_unsafe()) : 0;
}

// The text readers give display texts (see displayText).
inline QString textOf(JsonElement string) {
    return displayText(stringOf(string));
}

inline QString text(JsonElement object, std::string_view key, const QString& fallback = {}) {
    const auto value = member(object, key);
    if (!value || !value->is_string()) return fallback;
    return textOf(*value);
}

inline qint64 integer(JsonElement object, std::string_view key, qint64 fallback = 0) {
    const auto value = member(object, key);
    if (!value || !isInteger(*value)) return fallback;
    return integerOf(*value);
}

[[noreturn]] inline void fail(std::string_view key, const char* expected) {
    throw JsonReadError("member \"" + std::string(key) + "\" must be " + expected);
}

inline QString strictText(JsonElement object, std::string_view key) {
    const auto value = member(object, key);
    if (!value || !value->is_string()) fail(key, "a string");
    return textOf(*value);
}

inline qint64 strictInteger(JsonElement object, std::string_view key) {
    const auto value = member(object, key);
    if (!value || !isInteger(*value)) fail(key, "an integer");
    return integerOf(*value);
}

// A text that may be absent or null (default) but not of another type.
inline QString optionalStrictText(JsonElement object, std::string_view key,
                                  const QString& fallback = {}) {
    const auto value = member(object, key);
    if (!value || value->is_null()) return fallback;
    if (!value->is_string()) fail(key, "a string");
    return textOf(*value);
}

inline qint64 optionalStrictInteger(JsonElement object, std::string_view key, qint64 fallback = 0) {
    const auto value = member(object, key);
    if (!value || value->is_null()) return fallback;
    if (!isInteger(*value)) fail(key, "an integer");
    return integerOf(*value);
}

// An empty array, for what is absent.
JsonArray emptyArray();

// The member as an array; anything else counts as an empty array.
inline JsonArray array(JsonElement object, std::string_view key) {
    const auto value = member(object, key);
    JsonArray elements;
    if (!value || value->get_array().get(elements) != simdjson::SUCCESS) return emptyArray();
    return elements;
}

// An array element that must be an object.
inline JsonElement objectElement(JsonElement element, std::string_view arrayKey) {
    if (!element.is_object()) fail(arrayKey, "an array of objects");
    return element;
}

}  // namespace jsonread

// A member counts as present when it exists with a value other than null.
inline std::optional<JsonElement> presentMember(JsonElement object, std::string_view key) {
    auto value = jsonread::member(object, key);
    if (value && value->is_null()) return std::nullopt;
    return value;
}

// The text member key of object: "" when absent or null; another JSON type
// is a read error. A display text (see displayText).
inline QString readText(JsonElement object, std::string_view key) {
    return jsonread::optionalStrictText(object, key);
}

// The whole text, for what is never laid out: addresses and keys.
inline QString readFullText(JsonElement object, std::string_view key) {
    const auto value = presentMember(object, key);
    if (!value) return {};
    if (!value->is_string()) jsonread::fail(key, "a string");
    const std::string_view text = jsonread::stringOf(*value);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace quendra
