// A calendar month as a value: parsed from and written as the "yyyyMM" key the
// documents and the store use, stepped, compared, and written for people.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <compare>

namespace quendra {

class YearMonth {
public:
    // An invalid month; isValid() is false and key() is empty.
    constexpr YearMonth() = default;
    // Invalid unless 1 <= year <= 9999 and 1 <= month <= 12.
    constexpr YearMonth(int year, int month)
        : year_(year >= 1 && year <= 9999 && month >= 1 && month <= 12 ? year : 0),
          month_(year_ ? month : 0) {}

    // The month of "yyyyMM" (six digits, nothing after); invalid otherwise.
    static YearMonth fromKey(QStringView key);
    // The month of the first six characters "yyyyMM" of a longer stamp such as
    // "yyyyMMdd…"; invalid when they are not digits of a month.
    static YearMonth fromStampStart(QStringView stamp);
    static YearMonth of(const QDate& date) {
        return date.isValid() ? YearMonth(date.year(), date.month()) : YearMonth();
    }

    constexpr bool isValid() const { return year_ != 0; }
    constexpr int year() const { return year_; }
    constexpr int month() const { return month_; }

    // Months later (earlier when negative); invalid outside years 1 to 9999.
    YearMonth addMonths(int months) const;
    QDate firstDay() const { return isValid() ? QDate(year_, month_, 1) : QDate(); }
    QDate lastDay() const {
        const QDate first = firstDay();
        return first.isValid() ? first.addDays(first.daysInMonth() - 1) : QDate();
    }
    bool contains(const QDate& date) const { return isValid() && of(date) == *this; }

    QString key() const;         // "202609"
    QString heading() const;     // "2026년 9월"
    QString isoText() const;     // "2026-09"
    QString dottedText() const;  // "2026.09"

    constexpr auto operator<=>(const YearMonth&) const = default;

private:
    int year_ = 0;
    int month_ = 0;
};

}  // namespace quendra
