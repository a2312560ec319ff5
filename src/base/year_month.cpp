/*
 * Parses, steps and formats YearMonth values. addMonths and each formatter give an invalid month
 * or an empty string for an invalid month.
 */
#include "year_month.h"

namespace quendra {
namespace {

// The number of the digits, or -1 when one is not an ASCII digit.
int digits(QStringView text) {
    // Empty text gives 0. At most four digits are passed in, so the value stays below 10000.
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

YearMonth YearMonth::fromKey(QStringView key) {
    // "2026091" has seven characters and is refused here, though fromStampStart would read its
    // first six.
    return key.size() == 6 ? fromStampStart(key) : YearMonth();
}

YearMonth YearMonth::fromStampStart(QStringView stamp) {
    if (stamp.size() < 6) return {};
    const int year = digits(stamp.first(4));
    const int month = digits(stamp.sliced(4, 2));
    // Range checks are left to the constructor: "202613" reads month 13 and comes out invalid.
    return year < 0 || month < 0 ? YearMonth() : YearMonth(year, month);
}

YearMonth YearMonth::addMonths(int months) const {
    if (!isValid()) return {};
    // Counts months from year 0 in 64 bits, so a large months value cannot overflow. For 2026-11
    // plus 3: 2026*12 + 10 + 3 = 24325, giving year 2027 and month 1 + 1 = 2.
    const qint64 index = qint64(year_) * 12 + (month_ - 1) + months;
    // An index below 12 would be year 0 and one from 120000 on would be year 10000; both are out
    // of range.
    if (index < 12 || index >= qint64(10000) * 12) return {};
    return YearMonth(int(index / 12), int(index % 12) + 1);
}

QString YearMonth::key() const {
    if (!isValid()) return {};
    // The year is padded to four digits so the key always has six characters: year 33, month 1
    // gives "003301".
    return QString::number(year_).rightJustified(4, QLatin1Char('0')) + twoDigits(month_);
}

QString YearMonth::heading() const {
    if (!isValid()) return {};
    return QStringLiteral("%1년 %2월").arg(year_).arg(month_);
}

QString YearMonth::isoText() const {
    if (!isValid()) return {};
    return QString::number(year_).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') +
           twoDigits(month_);
}

QString YearMonth::dottedText() const {
    if (!isValid()) return {};
    return QString::number(year_).rightJustified(4, QLatin1Char('0')) + QLatin1Char('.') +
           twoDigits(month_);
}

}  // namespace quendra
