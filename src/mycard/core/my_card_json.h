// The my-card readers' names for the shared JSON reading helpers.
#pragma once

#include <string>

#include "json_dom.h"

namespace quendra {

// A my-card answer or document as built (sample data, tests); the readers take
// it parsed, as a MyCardElement (see json_dom.h).
using MyCardJson = Json;
// A value inside a parsed answer or document, as the readers walk it.
using MyCardElement = JsonElement;
using MyCardFormatError = JsonReadError;
namespace mycardjson = jsonread;

// A sum of the amounts of one member over a list. A sum that leaves the 64-bit
// range ends the reading instead of wrapping. The positive and the negative
// amounts are added apart: when both parts fit, every partial sum of the same
// amounts fits too, in any order (the timelines add them again, sorted).
class AmountSum {
public:
    explicit AmountSum(const char* key) : key_(key) {}

    AmountSum& operator+=(qint64 amount) {
        qint64& part = amount < 0 ? negative_ : positive_;
        if (__builtin_add_overflow(part, amount, &part)) {
            throw MyCardFormatError(std::string("my-card data: the sum of \"") + key_ +
                                    "\" leaves the 64-bit range");
        }
        return *this;
    }
    qint64 value() const { return positive_ + negative_; }

private:
    const char* key_;
    qint64 positive_ = 0;
    qint64 negative_ = 0;
};

}  // namespace quendra
