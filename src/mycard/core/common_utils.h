// Money and date texts of the my-card screens, and the year-month key rules.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <stdexcept>
#include <utility>

namespace quendra {

// A formatted amount or a year-month text that cannot be read.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thousands grouped by "," with ASCII digits, whatever the system locale.
class CurrencyFormat {
public:
    QString format(qint64 amount) const;
};

class CommonUtils {
public:
    static CommonUtils& shared();

    // "30만원" -> 300000; throws FormatError for texts such as "1억원" or "1.5만원".
    qint64 convertFormattedKRWToInt(const QString& text) const;
    // 1234567 -> "1,234,567"; -5000 -> "-5,000".
    QString getFormattedCurrency(qint64 amount) const;
    // "MM.dd HH:mm".
    QString getFormattedDate(const QDateTime& time) const;
    // "1,500원 할인", "300포인트 적립", anything else "20마일리지 적립".
    QString getFormattedBenefit(const QString& benefitType, qint64 amount) const;

    // "yyyyMM" of the first day of the month; months outside 1..12 roll over
    // into the neighbouring years. Throws FormatError for non-integer texts.
    static QString getYearMonthKey(const QString& year, const QString& month);
    // 202109 -> {2021, 9}. Throws FormatError for a malformed key.
    static std::pair<int, int> getYearMonthFromYYYYMMKey(const QString& key);
    // "2021년 9월".
    static QString getMonthHeading(const QString& year, const QString& month);
    // The month picker's entry for a month: "y년 M월".
    static QString getMonthPickerText(const QDate& firstDayOfMonth);
    // A decimal integer with optional sign and surrounding white space.
    static qint64 parseInteger(const QString& text);

    const CurrencyFormat& currencyFormat() const { return currencyFormat_; }

private:
    CommonUtils() = default;
    CurrencyFormat currencyFormat_;
};

// An amount of won as the screens show it: 12345 -> "12,345원".
QString wonText(qint64 amount);

}  // namespace quendra
