/*
 * Checks year-month keys and amounts against their plausible ranges; the jsonread readers turn a
 * failed check into MyCardFormatError naming the member.
 */
#include "plausible_values.h"

#include <string>

#include "common_utils.h"

namespace quendra {

bool isPlausibleYearMonth(QStringView key, const QDate& today) {
    if (key.size() != 6) return false;
    int number = 0;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9') return false;
        // The digits are gathered into one number, so the six-character key splits into year =
        // number / 100 and month = number % 100.
        number = number * 10 + (c.unicode() - u'0');
    }
    const int year = number / 100;
    const int month = number % 100;
    if (month < 1 || month > 12 || year < kFirstPlausibleYear) return false;
    const QDate next = today.addMonths(1);
    // Months are compared as year * 12 + month, so a key one month ahead of today passes and one
    // two months ahead fails.
    return year * 12 + month <= next.year() * 12 + next.month();
}

qint64 plausibleAmount(qint64 amount, std::string_view key) {
    // Both bounds are inclusive: exactly ±kMaxPlausibleAmount is accepted.
    if (amount > kMaxPlausibleAmount || amount < -kMaxPlausibleAmount) {
        throw MyCardFormatError("my-card data: member \"" + std::string(key) +
                                "\" holds an implausible amount " + std::to_string(amount));
    }
    return amount;
}

namespace jsonread {

QString yearMonthKey(MyCardElement object, std::string_view key) {
    const QString text = strictText(object, key);
    if (!isPlausibleYearMonth(text, localToday())) {
        throw MyCardFormatError("my-card data: member \"" + std::string(key) +
                                "\" is not a plausible month: \"" +
                                displayText(text.toStdString()).toStdString() + "\"");
    }
    return text;
}

}  // namespace jsonread
}  // namespace quendra
