// Money and date texts of the my-card screens, and the year-month key rules.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <QtGlobal>
#include <optional>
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
    // "30만원" -> 300000; throws FormatError for texts such as "1억원" or "1.5만원".
    static qint64 convertFormattedKRWToInt(const QString& text);
    // 1234567 -> "1,234,567"; -5000 -> "-5,000".
    static QString getFormattedCurrency(qint64 amount);
    // "MM.dd HH:mm".
    static QString getFormattedDate(const QDateTime& time);
    // "1,500원 할인", "300포인트 적립", anything else "20마일리지 적립".
    static QString getFormattedBenefit(const QString& benefitType, qint64 amount);

    // "yyyyMM" of the first day of the month; months outside 1..12 roll over
    // into the neighbouring years. None for texts that are not integers or a
    // month outside the calendar.
    static std::optional<QString> getYearMonthKey(const QString& year, const QString& month);
    // 202109 -> {2021, 9}. Throws FormatError for a malformed key.
    static std::pair<int, int> getYearMonthFromYYYYMMKey(const QString& key);
    // The same, none for a malformed key.
    static std::optional<std::pair<int, int>> yearMonthOfKey(const QString& key);
    // "2021년 9월".
    static QString getMonthHeading(const QString& year, const QString& month);
    // The month picker's entry for a month: "y년 M월".
    static QString getMonthPickerText(const QDate& firstDayOfMonth);
    // A decimal integer with optional sign and surrounding white space; throws
    // FormatError for anything else.
    static qint64 parseInteger(const QString& text);
    // The same, none for anything else.
    static std::optional<qint64> toInteger(const QString& text);

    CommonUtils() = delete;
};

// Local date-times from wall-clock fields, equal to QDateTime(date, time, zone)
// but without a zone lookup for each: the offset between two transitions of
// the zone is kept, and only times near a transition are looked up.
class ZoneOffsetCache {
public:
    explicit ZoneOffsetCache(QTimeZone zone) : zone_(std::move(zone)) {}
    QDateTime dateTime(QDate date, QTime time);
    // The local date at a moment, in UTC milliseconds.
    QDate dateAt(qint64 utcMsecs);

    // The cache of the system zone, read once per thread (a plain local
    // QDateTime asks the C library, which looks at the zone file every time);
    // none when the system zone is unknown.
    static ZoneOffsetCache* system();

private:
    // Keeps the span of constant offset around a time read through the zone.
    void keepSpanOf(const QDateTime& exact);

    QTimeZone zone_;
    // The kept span of constant offset, in UTC milliseconds; empty at first.
    qint64 fromUtc_ = 0;
    qint64 toUtc_ = 0;
    int offset_ = 0;
};

// Today's local date, as QDate::currentDate() without asking the C library.
QDate localToday();

// An amount of won as the screens show it: 12345 -> "12,345원".
QString wonText(qint64 amount);
// prefix + getFormattedCurrency(amount) + suffix, made in one allocation: the
// timelines write one for every approval.
QString amountText(QStringView prefix, qint64 amount, QStringView suffix);

}  // namespace quendra
