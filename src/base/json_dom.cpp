/*
 * Parses JSON text into simdjson documents that SharedJson values share, and compares, copies and
 * writes out their elements. parseBytes strips a byte-order mark and hands the bytes to parseInto,
 * which uses either a per-thread parser or a one-off one; simdjson errors become JsonSyntaxError,
 * with a nesting error marked as too deep. The result owns its document through a shared pointer,
 * so elements read from it stay valid while any copy lives. sameJson and toOrderedJson recurse
 * once per nesting level, and the parser's depth limit keeps that bounded.
 */
#include "json_dom.h"

#include <algorithm>

namespace quendra {
namespace {

using simdjson::dom::element_type;

// The parser's limit of arrays and objects open at once: kMaxJsonDepth levels
// of objects pass with it (it counts one more for the document itself, and an
// array at the innermost level).
constexpr std::size_t kParserDepth = std::size_t(kMaxJsonDepth) + 1;
// A thread keeps its parser for texts up to this size; a larger text gets a
// parser of its own, so one answer of megabytes is not held for good.
constexpr std::size_t kKeptParserCapacity = 1024 * 1024;

// The last argument of parse_into_document asks simdjson to copy the text into a padded buffer. It
// is set only when the caller's bytes lack the spare bytes the parser reads past the end.
simdjson::error_code parseInto(simdjson::dom::document& document, const char* data,
                               std::size_t size, bool padded, JsonElement& root) {
    // A text over 1 MiB gets a parser sized for it alone, which is freed on return, so the
    // thread's parser stays small.
    if (size > kKeptParserCapacity) {
        simdjson::dom::parser parser;
        if (const auto error = parser.allocate(size, kParserDepth)) return error;
        return parser.parse_into_document(document, data, size, !padded).get(root);
    }
    // Each thread has its own parser, so parses on different threads never share buffers, and
    // later small texts reuse the buffers.
    thread_local simdjson::dom::parser parser;
    // The parser regrows only for a text larger than it holds. A first 10 KiB text allocates 128
    // KiB; a later 300 KiB text allocates exactly 300 KiB, which then serves every text up to that
    // size.
    if (parser.max_depth() != kParserDepth || parser.capacity() < size) {
        constexpr std::size_t kInitialCapacity = 128 * 1024;
        if (const auto error = parser.allocate(std::max(size, kInitialCapacity), kParserDepth))
            return error;
    }
    return parser.parse_into_document(document, data, size, !padded).get(root);
}

}  // namespace

SharedJson SharedJson::parseBytes(const char* data, std::size_t size, bool padded) {
    // A byte-order mark is no part of the JSON text.
    if (size >= 3 && std::string_view(data, 3) == "\xEF\xBB\xBF") {
        data += 3;
        size -= 3;
    }
    // The document is allocated first so the returned value can own it; the parser only fills it.
    auto document = std::make_shared<simdjson::dom::document>();
    JsonElement root;
    if (const auto error = parseInto(*document, data, size, padded, root)) {
        // The nesting error is flagged as tooDeep so callers can tell it apart from malformed
        // text.
        if (error == simdjson::DEPTH_ERROR) {
            throw JsonSyntaxError(
                "JSON text nests deeper than " + std::to_string(kMaxJsonDepth) + " levels", true);
        }
        throw JsonSyntaxError(std::string("not JSON text: ") + simdjson::error_message(error),
                              false);
    }
    return SharedJson(std::move(document), root);
}

SharedJson::SharedJson() {
    // "{}" is parsed once, on first use. Every default-constructed value then shares that one
    // document.
    static const SharedJson empty = parse("{}");
    *this = empty;
}

SharedJson SharedJson::parse(std::string_view text) {
    // A string_view carries no spare bytes, so padded is false and the text is always copied into
    // a padded buffer.
    return parseBytes(text.data(), text.size(), false);
}

SharedJson SharedJson::parse(const QByteArray& text) {
    // A QByteArray is parsed in place only when its capacity exceeds its size by kSpareBytes; a
    // tightly sized one is copied.
    return parseBytes(text.constData(), std::size_t(text.size()),
                      text.capacity() - text.size() >= kSpareBytes);
}

bool SharedJson::operator==(const SharedJson& other) const {
    return sameJson(element_, other.element_);
}

const char* typeName(JsonElement value) {
    switch (value.type()) {
        case element_type::ARRAY:
            return "array";
        case element_type::OBJECT:
            return "object";
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE:
            return "number";
        case element_type::STRING:
            return "string";
        case element_type::BOOL:
            return "boolean";
        case element_type::NULL_VALUE:
            break;
    }
    return "null";
}

bool sameJson(JsonElement a, JsonElement b) {
    // Types are compared first, so the getters below may skip their checks with value_unsafe. For
    // example, 1 (INT64) and 1.0 (DOUBLE) are not the same.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case element_type::ARRAY: {
            const JsonArray x = a.get_array().value_unsafe();
            const JsonArray y = b.get_array().value_unsafe();
            auto i = x.begin();
            auto j = y.begin();
            // Walks both arrays in step and stops at the shorter one. The final test makes any
            // length difference unequal, e.g. [1,2] against [1,2,3].
            for (; i != x.end() && j != y.end(); ++i, ++j) {
                if (!sameJson(*i, *j)) return false;
            }
            return i == x.end() && j == y.end();
        }
        case element_type::OBJECT: {
            const JsonObject x = a.get_object().value_unsafe();
            const JsonObject y = b.get_object().value_unsafe();
            auto i = x.begin();
            auto j = y.begin();
            // Members are compared by position, not looked up by key, so {"a":1,"b":2} and
            // {"b":2,"a":1} are not the same.
            for (; i != x.end() && j != y.end(); ++i, ++j) {
                if (i.key() != j.key() || !sameJson(i.value(), j.value())) return false;
            }
            return i == x.end() && j == y.end();
        }
        case element_type::INT64:
            return a.get_int64().value_unsafe() == b.get_int64().value_unsafe();
        case element_type::UINT64:
            return a.get_uint64().value_unsafe() == b.get_uint64().value_unsafe();
        case element_type::DOUBLE:
            return a.get_double().value_unsafe() == b.get_double().value_unsafe();
        case element_type::STRING:
            return a.get_string().value_unsafe() == b.get_string().value_unsafe();
        case element_type::BOOL:
            return a.get_bool().value_unsafe() == b.get_bool().value_unsafe();
        case element_type::NULL_VALUE:
            break;
    }
    // Two nulls are equal once their types match.
    return true;
}

Json toOrderedJson(JsonElement value) {
    switch (value.type()) {
        case element_type::ARRAY: {
            Json array = Json::array();
            const JsonArray elements = value.get_array().value_unsafe();
            for (const JsonElement element : elements) {
                array.push_back(toOrderedJson(element));
            }
            return array;
        }
        case element_type::OBJECT: {
            Json object = Json::object();
            const JsonObject members = value.get_object().value_unsafe();
            for (const auto field : members) {
                // The first of two equal keys wins, as in every lookup.
                const std::string key(field.key);
                // Because the first key is kept, {"a":1,"a":2} becomes {"a":1}.
                if (!object.contains(key)) object[key] = toOrderedJson(field.value);
            }
            return object;
        }
        case element_type::INT64:
            return Json(value.get_int64().value_unsafe());
        case element_type::UINT64:
            return Json(value.get_uint64().value_unsafe());
        case element_type::DOUBLE:
            return Json(value.get_double().value_unsafe());
        case element_type::STRING:
            return Json(std::string(value.get_string().value_unsafe()));
        case element_type::BOOL:
            return Json(value.get_bool().value_unsafe());
        case element_type::NULL_VALUE:
            break;
    }
    // Null yields a default-constructed Json, which is JSON null.
    return Json();
}

std::string compactText(JsonElement value) {
    // Unlike toOrderedJson, this writes the element straight from the parsed document.
    return simdjson::minify(value);
}

namespace jsonread {

JsonArray emptyArray() {
    // The static keeps its document alive for the whole program, so the returned array never
    // dangles.
    static const SharedJson empty = SharedJson::parse("[]");
    return empty.value().get_array().value_unsafe();
}

}  // namespace jsonread

}  // namespace quendra
