// Values of a my-card document that no real card produces: a month before the
// cards of this app existed or after next month, an amount beyond any card's
// reach. They make the member unreadable, like a value of the wrong type, so
// the document fails with its ordinary error instead of being shown.
#pragma once

#include <QDate>
#include <QString>
#include <string_view>

#include "my_card_json.h"

namespace quendra {

// No approval, benefit, limit or spending stage of one card reaches a trillion
// won (1조원), points or miles; the largest real ones are a few hundred million.
inline constexpr qint64 kMaxPlausibleAmount = 1'000'000'000'000;
// The first year a document month may fall in.
inline constexpr int kFirstPlausibleYear = 2000;

// A year-month key "yyyyMM" (six digits, month 01 to 12) from 2000 up to the
// month after `today`'s.
bool isPlausibleYearMonth(QStringView key, const QDate& today);

// The amount, or MyCardFormatError naming the member when it is beyond
// ±kMaxPlausibleAmount.
qint64 plausibleAmount(qint64 amount, std::string_view key);

namespace jsonread {

// An integer amount member read leniently (wrong type: 0), then checked.
inline qint64 amount(MyCardElement object, std::string_view key) {
    return plausibleAmount(integer(object, key), key);
}
inline qint64 strictAmount(MyCardElement object, std::string_view key) {
    return plausibleAmount(strictInteger(object, key), key);
}
// A strict year-month member, checked against the local date.
QString yearMonthKey(MyCardElement object, std::string_view key);

}  // namespace jsonread
}  // namespace quendra
