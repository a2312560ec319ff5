/*
 * Turns statement cell texts into won amounts, dates, times, a period and a card's last four
 * digits. Each function returns nothing rather than guess when a text does not fit. parseDateTime
 * tries its patterns in a fixed order and hands whatever follows the date to withRest, which
 * accepts nothing, a weekday or a time from parseTime. A month and day without a year are placed
 * by dayInPeriod inside the period that findPeriod read from the title rows. dayNumbers switches
 * on spreadsheet serial numbers for dates and fractions of a day for times.
 */
#include "statement_values.h"

#include <QRegularExpression>
#include <cmath>

namespace quendra::statement_values {
namespace {

// Spreadsheet day numbers count from 1899-12-30 (day 60 is the phantom
// 1900-02-29, far before any statement).
constexpr qint64 kDayNumberMin = 20000;  // 1954
// This bound is exclusive: parseDateTime refuses a day number at or above it, as well as one below
// kDayNumberMin.
constexpr qint64 kDayNumberMax = 80000;  // 2119
const QDate kDayNumberOrigin(1899, 12, 30);
constexpr int kSecondsPerDay = 86400;

// Two digits are years of the 2000s, so "26" gives 2026; four digits stand as written.
int centuryYear(const QString& digits) {
    const int year = digits.toInt();
    return digits.size() == 2 ? 2000 + year : year;
}

// A weekday after the date ("2026.09.01 (화)") says nothing more.
bool isWeekday(const QString& rest) {
    static const QRegularExpression weekday(QStringLiteral("^\\(?[월화수목금토일](요일)?\\)?$"));
    return weekday.match(rest).hasMatch();
}

// An invalid date refuses the whole cell, and so does a rest that is neither empty, a weekday nor
// a time. Every caller passes dayNumbers as false, so a fraction never counts as a time here.
std::optional<StatementDateTime> withRest(const QDate& date, const QString& rest, bool dayNumbers) {
    if (!date.isValid()) return std::nullopt;
    const QString tail = rest.trimmed();
    if (tail.isEmpty() || isWeekday(tail)) return StatementDateTime{date, {}};
    const auto time = parseTime(tail, dayNumbers);
    if (!time) return std::nullopt;
    return StatementDateTime{date, *time};
}

// Tries each year the period spans, earliest first. With a period from 2025-12-15 to 2026-01-14,
// "12.31" gives 2025-12-31 and "01.05" gives 2026-01-05. A 2/29 in a year without one is skipped
// as an invalid QDate.
QDate dayInPeriod(int month, int day, const StatementPeriod& period) {
    if (!period.isValid()) return {};
    for (int year = period.from.year(); year <= period.to.year(); ++year) {
        const QDate date(year, month, day);
        if (date.isValid() && date >= period.from && date <= period.to) return date;
    }
    // A day just outside the period (a statement listing a late approval)
    // still belongs to the period's year when the period is within one year.
    if (period.from.year() == period.to.year()) return QDate(period.from.year(), month, day);
    return {};
}

}  // namespace

// Noise goes first: whitespace, commas, both widths of the won sign, 원 and KRW. Then one sign is
// taken: parentheses, a leading minus, U+2212 or a triangle, a trailing minus, or a plus. "(-100)"
// is refused. Example: "(1,234원)" becomes "(1234)", the parentheses make it negative, and the
// result is -1234.
std::optional<qint64> parseAmount(const QString& text) {
    QString t = text.trimmed();
    static const QRegularExpression noise(QStringLiteral("[\\s,원₩￦]|KRW"),
                                          QRegularExpression::CaseInsensitiveOption);
    t.remove(noise);
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212)) ||
        t.startsWith(QChar(0x25B3)) || t.startsWith(QChar(0x25B2))) {
        if (negative) return std::nullopt;
        negative = true;
        t = t.mid(1);
    } else if (t.endsWith(QLatin1Char('-'))) {
        negative = true;
        t.chop(1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t = t.mid(1);
    }
    // Up to 15 digits keep the value well inside qint64. A decimal part is accepted only when it
    // is all zeros, so "1234.0" gives 1234 and "1234.5" is refused.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,15})(?:\\.0*)?$"));
    const auto match = number.match(t);
    if (!match.hasMatch()) return std::nullopt;
    const qint64 value = match.captured(1).toLongLong();
    return negative ? -value : value;
}

// Clock form "9:05" or bare digits "0905"/"090512" are tried first. An out-of-range value such as
// "2460" fails QTime validity and is refused, not tried as a fraction. With dayNumbers, "0.5" is
// 43200 seconds, 12:00:00; a fraction that rounds to a whole day is refused.
std::optional<QTime> parseTime(const QString& text, bool dayNumbers) {
    const QString t = text.trimmed();
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})?$"));
    QRegularExpressionMatch match = clock.match(t);
    if (!match.hasMatch()) match = digits.match(t);
    if (match.hasMatch()) {
        const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                         match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
        if (time.isValid()) return time;
        return std::nullopt;
    }
    static const QRegularExpression fraction(QStringLiteral("^0?\\.\\d+$"));
    if (dayNumbers && fraction.match(t).hasMatch()) {
        const int seconds = int(std::lround(t.toDouble() * kSecondsPerDay));
        if (seconds >= 0 && seconds < kSecondsPerDay) return QTime(0, 0).addSecs(seconds);
    }
    return std::nullopt;
}

std::optional<StatementDateTime> parseDateTime(const QString& text, const StatementPeriod& period,
                                               bool dayNumbers) {
    const QString t = text.simplified();
    if (t.isEmpty()) return std::nullopt;

    // Only with dayNumbers: five digits with an optional fraction. "46266.5" gives the origin plus
    // 46266 days at 12:00. A fraction that rounds up to a whole day is held at 23:59:59.
    static const QRegularExpression serial(QStringLiteral("^(\\d{5})(\\.\\d+)?$"));
    if (dayNumbers) {
        const auto match = serial.match(t);
        if (match.hasMatch()) {
            const qint64 day = match.captured(1).toLongLong();
            if (day < kDayNumberMin || day >= kDayNumberMax) return std::nullopt;
            StatementDateTime result{kDayNumberOrigin.addDays(day), {}};
            if (!match.captured(2).isEmpty()) {
                const int seconds =
                    int(std::lround(("0" + match.captured(2)).toDouble() * kSecondsPerDay));
                if (seconds > 0) result.time = QTime(0, 0).addSecs(qMin(seconds, 86399));
            }
            return result;
        }
    }

    // yyyyMMdd, optionally with HHmm[ss] or a separate time.
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(.*)$"));
    // y.M.d with ".", "-", "/" or 년/월/일, and ISO's "T" before the time.
    static const QRegularExpression full(QStringLiteral(
        "^(\\d{4}|\\d{2})\\s*[./-]\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{1,2})\\.?(?:T|\\s|$)(.*)$"));
    static const QRegularExpression korean(
        QStringLiteral("^(\\d{4}|\\d{2})\\s*년\\s*(\\d{1,2})\\s*월\\s*(\\d{1,2})\\s*일(.*)$"));
    static const QRegularExpression monthDay(
        QStringLiteral("^(\\d{1,2})\\s*[./-]\\s*(\\d{1,2})\\.?(?:\\s|$)(.*)$"));
    static const QRegularExpression koreanMonthDay(
        QStringLiteral("^(\\d{1,2})\\s*월\\s*(\\d{1,2})\\s*일(.*)$"));

    // Patterns with a year come before month-day ones. compact takes eight leading digits whatever
    // follows. If its rest starts with a digit, that rest is the time, so "202609011234" gives
    // 12:34.
    QRegularExpressionMatch match = compact.match(t);
    if (match.hasMatch()) {
        QString rest = match.captured(4);
        // "202609011234": the time written straight after the date.
        if (!rest.isEmpty() && rest.front().isDigit()) rest = rest.trimmed();
        return withRest(
            QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()),
            rest, false);
    }
    for (const auto* pattern : {&full, &korean}) {
        match = pattern->match(t);
        if (match.hasMatch())
            return withRest(QDate(centuryYear(match.captured(1)), match.captured(2).toInt(),
                                  match.captured(3).toInt()),
                            match.captured(4), false);
    }
    for (const auto* pattern : {&monthDay, &koreanMonthDay}) {
        match = pattern->match(t);
        if (match.hasMatch()) {
            const int month = match.captured(1).toInt();
            const int day = match.captured(2).toInt();
            // Month and day are first checked against the leap year 2000. So "2/29" passes here
            // and is judged again once dayInPeriod picks a year, while "13/1" is refused.
            if (!QDate(2000, month, day).isValid()) return std::nullopt;
            return withRest(dayInPeriod(month, day, period), match.captured(3), false);
        }
    }
    return std::nullopt;
}

// Takes the first two valid dates in the text and orders them. They may be written with
// separators, with 년/월, or as eight bare digits. "2026.09.30 ~ 2026.09.01" still gives 09-01 to
// 09-30. An invalid date such as 2026.13.01 is skipped, not counted.
std::optional<StatementPeriod> findPeriod(const QString& text) {
    static const QRegularExpression date(QStringLiteral(
        "(?<!\\d)(\\d{4})\\s*(?:[./-]|년)\\s*(\\d{1,2})\\s*(?:[./-]|월)\\s*(\\d{1,2})(?!\\d)"
        "|(?<!\\d)(\\d{4})(\\d{2})(\\d{2})(?!\\d)"));
    QList<QDate> dates;
    auto it = date.globalMatch(text);
    while (it.hasNext() && dates.size() < 2) {
        const auto match = it.next();
        // The separated alternative fills groups 1 to 3, and the eight-digit alternative fills
        // groups 4 to 6.
        const int first = match.captured(1).isEmpty() ? 4 : 1;
        const QDate day(match.captured(first).toInt(), match.captured(first + 1).toInt(),
                        match.captured(first + 2).toInt());
        if (day.isValid()) dates.append(day);
    }
    if (dates.size() < 2) return std::nullopt;
    StatementPeriod period{qMin(dates[0], dates[1]), qMax(dates[0], dates[1])};
    return period;
}

// Matches up to three groups of four digits, asterisks or X before a final four digits, with no
// digit or asterisk on either side. Only a match whose leading groups hold a mask character
// counts. So an unmasked "1234-5678-9012-3456" or a plain "20260901" is passed over for the next
// match.
std::optional<QString> findLastFour(const QString& text) {
    static const QRegularExpression masked(
        QStringLiteral("(?<![0-9*])((?:[0-9*Xx]{4}[- ]?){1,3})(\\d{4})(?![0-9*])"));
    auto it = masked.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString head = match.captured(1);
        if (head.contains(QLatin1Char('*')) || head.contains(QLatin1Char('X')) ||
            head.contains(QLatin1Char('x')))
            return match.captured(2);
    }
    return std::nullopt;
}

}  // namespace quendra::statement_values
