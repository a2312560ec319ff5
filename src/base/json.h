// The JSON map of what the app writes: insertion-ordered, so a body keeps the
// member order it was built in (the request signature covers its text).
// Answers and documents are read with json_dom.h.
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
// writing a value recurse once per level, so the parser refuses deeper text.
inline constexpr int kMaxJsonDepth = 64;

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

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace quendra
