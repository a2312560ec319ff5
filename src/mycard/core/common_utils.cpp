/*
 * Produces number, money and date text for the card screens, and keeps a per-thread cache of the
 * local zone's UTC offset. Integer parsing goes through toInteger: a digits-only path first, then
 * a trimmed, signed, overflow-checked one; won amounts add unit suffixes on top of it. Every
 * amount text here is built by amountText, which groups digits backwards in a stack buffer and
 * allocates the string once. ZoneOffsetCache keeps the offset span around the last exact lookup,
 * so later conversions inside that span skip the zone database.
 */
#include "common_utils.h"

#include <QStringList>
#include <algorithm>
#include <limits>

#include "year_month.h"

namespace quendra {

namespace {

// "-9,223,372,036,854,775,808" and a little room.
constexpr qsizetype kMaxGroupedLength = 32;

// Writes the amount grouped by "," backwards, ending at end; returns its start.
char16_t* writeGroupedBackwards(char16_t* end, qint64 amount) {
    // Work on the magnitude as unsigned so the most negative value survives.
    const bool negative = amount < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    char16_t* out = end;
    int digits = 0;
    // A do-while loop, so zero still writes "0". A comma is inserted before every third digit:
    // 1234567 writes 7, 6, 5, a comma, 4, 3, 2, a comma, then 1, and reads "1,234,567".
    do {
        if (digits != 0 && digits % 3 == 0) *--out = u',';
        *--out = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (negative) *--out = u'-';
    return out;
}

// Plain decimal digits with an optional "-", short enough not to overflow;
// none for anything else (the caller then takes the general path).
std::optional<qint64> plainInteger(QStringView text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative) ++i;
    // At most 18 digits are accepted: the largest such value, 999,999,999,999,999,999, is below
    // the qint64 limit, so value cannot overflow. Empty text, a lone "-", a "+" or blanks all fall
    // through to the general path.
    if (i == text.size() || text.size() - i > 18) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

}  // namespace

QString CurrencyFormat::format(qint64 amount) const {
    return amountText({}, amount, {});
}

qint64 CommonUtils::parseInteger(const QString& text) {
    const std::optional<qint64> value = toInteger(text);
    // Works like toInteger, but an unreadable text throws FormatError, which quotes the text.
    if (!value) throw FormatError(("not an integer: \"" + text + "\"").toStdString());
    return *value;
}

std::optional<qint64> CommonUtils::toInteger(const QString& text) {
    if (const auto plain = plainInteger(text)) return plain;
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-')))
        ++i;
    // At least one digit must follow an optional sign, so " +42 " gives 42, while "", "-" and "4
    // 2" give none.
    bool digitsOnly = i < trimmed.size();
    for (qsizetype j = i; j < trimmed.size(); ++j) {
        if (trimmed[j] < QLatin1Char('0') || trimmed[j] > QLatin1Char('9')) digitsOnly = false;
    }
    bool ok = false;
    // toLongLong reports overflow through ok, so digits beyond the qint64 range give none rather
    // than a wrapped value.
    const qint64 value = digitsOnly ? trimmed.toLongLong(&ok) : 0;
    if (!ok) return std::nullopt;
    return value;
}

qint64 CommonUtils::convertFormattedKRWToInt(const QString& text) {
    // The usual form, digits and commas with one unit at the end, read in place.
    static const std::pair<QStringView, int> unitZeros[] = {
        {u"천만원", 7}, {u"백만원", 6}, {u"만원", 4}, {u"원", 0}};
    QStringView digits(text);
    int zeros = 0;
    // Only the first unit that matches in table order is cut, so "백만원" is taken before "만원" and
    // "원".
    for (const auto& [unit, unitZeroCount] : unitZeros) {
        if (digits.endsWith(unit)) {
            digits.chop(unit.size());
            zeros = unitZeroCount;
            break;
        }
    }
    qint64 value = 0;
    int digitCount = 0;
    bool usual = true;
    // Commas are skipped wherever they stand; any other non-digit, such as a sign or a blank,
    // moves the text to the general path.
    for (const QChar c : digits) {
        if (c == u',') continue;
        if (c < u'0' || c > u'9') {
            usual = false;
            break;
        }
        value = value * 10 + (c.unicode() - u'0');
        ++digitCount;
    }
    // Counting the digits plus the unit's zeros bounds the result to 18 digits, so the
    // multiplications cannot overflow. "1,500만원" gives 1500 and 4 zeros, so 15,000,000; a bare "원"
    // gives 0.
    if (usual && digitCount + zeros <= 18) {
        for (int i = 0; i < zeros; ++i) value *= 10;
        return value;
    }

    // In the general path, commas are dropped and the unit becomes its zeros, then parseInteger
    // reads the text with a sign and surrounding blanks allowed, so "-3만원" gives -30,000.
    QString plain = text;
    plain.remove(QLatin1Char(','));
    // Longest unit first: "천만원" and "백만원" also end with "만원" and "원".
    static const std::pair<QString, QString> units[] = {
        {QStringLiteral("천만원"), QStringLiteral("0000000")},
        {QStringLiteral("백만원"), QStringLiteral("000000")},
        {QStringLiteral("만원"), QStringLiteral("0000")},
        {QStringLiteral("원"), QString()},
    };
    for (const auto& [unit, zeros] : units) {
        if (plain.endsWith(unit)) {
            plain.replace(unit, zeros);
            break;
        }
    }
    if (plain.isEmpty()) return 0;
    try {
        return parseInteger(plain);
    } catch (const FormatError&) {
        throw FormatError(("not a won amount: \"" + text + "\"").toStdString());
    }
}

QString CommonUtils::getFormattedCurrency(qint64 amount) {
    return amountText({}, amount, {});
}

QString CommonUtils::getFormattedDate(const QDateTime& time) {
    // The pattern "MM.dd HH:mm", written directly: timelines format every approval.
    const QDate date = time.date();
    const QTime clock = time.time();
    // An invalid date or an invalid time gives empty text.
    if (!date.isValid() || !clock.isValid()) return {};
    int month = 0;
    int day = 0;
    date.getDate(nullptr, &month, &day);  // one calendar conversion for both
    const int fields[] = {month, day, clock.hour(), clock.minute()};
    const char separators[] = {'.', ' ', ':'};
    // Exactly 11 characters, filled in place: 5 March at 09:07 gives "03.05 09:07".
    QString text(11, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) *out++ = QLatin1Char(separators[i - 1]);
        *out++ = QLatin1Char(char('0' + fields[i] / 10));
        *out++ = QLatin1Char(char('0' + fields[i] % 10));
    }
    return text;
}

QString CommonUtils::getFormattedBenefit(const QString& benefitType, qint64 amount) {
    if (benefitType == u"할인") return amountText({}, amount, u"원 할인");
    if (benefitType == u"포인트") return amountText({}, amount, u"포인트 적립");
    // Any type other than these two is written as mileage; 1500 with "포인트" gives "1,500포인트 적립".
    return amountText({}, amount, u"마일리지 적립");
}

std::optional<QString> CommonUtils::getYearMonthKey(const QString& year, const QString& month) {
    const std::optional<qint64> y = toInteger(year);
    const std::optional<qint64> m = toInteger(month);
    if (!y || !m) return std::nullopt;
    // Keep the arithmetic inside QDate's range; such years never come from data.
    if (*y < 1 || *y > 9999 || *m < -120000 || *m > 120000) return std::nullopt;
    // The first day of the month, rolled over into the neighbouring years; the
    // key is written directly, as "yyyyMM" would write it.
    const qint64 months = *y * 12 + (*m - 1);
    // Floor division of the month count. 2024 with 13 gives 24,300 months and the key "202501";
    // 2024 with 0 gives 24,287 and "202312". The correction rounds negative counts down, and those
    // then fail the year check.
    qint64 keyYear = months / 12;
    if (months % 12 < 0) --keyYear;
    const qint64 keyMonth = months - keyYear * 12 + 1;
    if (keyYear < 1 || keyYear > 9999) return std::nullopt;
    // The key is four year digits with leading zeros, then two month digits: year 987 with month 4
    // gives "098704".
    const qint64 fields[] = {keyYear / 1000, keyYear / 100 % 10, keyYear / 10 % 10,
                             keyYear % 10,   keyMonth / 10,      keyMonth % 10};
    QString key(6, Qt::Uninitialized);
    for (int i = 0; i < 6; ++i) key[i] = QLatin1Char(char('0' + fields[i]));
    return key;
}

std::pair<int, int> CommonUtils::getYearMonthFromYYYYMMKey(const QString& key) {
    const auto yearMonth = yearMonthOfKey(key);
    if (!yearMonth) throw FormatError(("not a year-month key: \"" + key + "\"").toStdString());
    return *yearMonth;
}

std::optional<std::pair<int, int>> CommonUtils::yearMonthOfKey(const QString& key) {
    // Only the first six characters are read, and the month is not range-checked, so "202413"
    // gives (2024, 13).
    if (key.size() < 6) return std::nullopt;
    const std::optional<qint64> year = toInteger(key.mid(0, 4));
    const std::optional<qint64> month = toInteger(key.mid(4, 2));
    if (!year || !month) return std::nullopt;
    return std::pair{int(*year), int(*month)};
}

QString CommonUtils::getMonthHeading(const QString& year, const QString& month) {
    // The parts are joined as given, with no padding: "2024" and "03" give "2024년 03월".
    return year + QStringLiteral("년 ") + month + QStringLiteral("월");
}

QString CommonUtils::getMonthPickerText(const QDate& firstDayOfMonth) {
    return YearMonth::of(firstDayOfMonth).heading();
}

QDateTime ZoneOffsetCache::dateTime(QDate date, QTime time) {
    constexpr qint64 kDay = 86'400'000;
    constexpr qint64 kUnixEpochJulianDay = 2'440'588;
    // The wall-clock time read as if it were UTC, in milliseconds since the Unix epoch;
    // subtracting the cached offset then estimates the real instant.
    const qint64 local =
        (date.toJulianDay() - kUnixEpochJulianDay) * kDay + time.msecsSinceStartOfDay();
    const qint64 utc = local - qint64(offset_) * 1000;
    // Two days inside the span no other offset of the zone can give the same
    // wall-clock time: the time is neither skipped nor repeated.
    if (utc - 2 * kDay >= fromUtc_ && utc + 2 * kDay < toUtc_)
        return QDateTime(date, time, Qt::OffsetFromUTC, offset_);
    // This is reached outside the span, or with an empty span, since no time can pass a span whose
    // ends are equal. The zone then resolves the time, and its span is kept for the following
    // calls. The faster result above carries a fixed offset rather than the zone; both name the
    // same instant.
    const QDateTime exact(date, time, zone_);
    keepSpanOf(exact);
    return exact;
}

QDate ZoneOffsetCache::dateAt(qint64 utcMsecs) {
    // Inside the span, the cached offset shifts the instant to local time and the date is read as
    // UTC, with no zone lookup.
    if (utcMsecs >= fromUtc_ && utcMsecs < toUtc_)
        return QDateTime::fromMSecsSinceEpoch(utcMsecs + qint64(offset_) * 1000, Qt::UTC).date();
    const QDateTime exact = QDateTime::fromMSecsSinceEpoch(utcMsecs, zone_);
    keepSpanOf(exact);
    return exact.date();
}

void ZoneOffsetCache::keepSpanOf(const QDateTime& exact) {
    const qint64 exactUtc = exact.toMSecsSinceEpoch();
    offset_ = exact.offsetFromUtc();
    const QDateTime justBefore = QDateTime::fromMSecsSinceEpoch(exactUtc - 1, Qt::UTC);
    // If the millisecond before has a different offset, exact lies on a transition. Keeping an
    // empty span then makes the next call ask the zone again.
    if (zone_.offsetFromUtc(justBefore) != offset_) {
        // A time on a transition itself: keep nothing.
        fromUtc_ = toUtc_ = 0;
        return;
    }
    const QTimeZone::OffsetData previous = zone_.previousTransition(exact);
    const QTimeZone::OffsetData next = zone_.nextTransition(exact);
    // Half the qint64 limits stand in for a missing transition, so the two-day arithmetic in
    // dateTime() cannot overflow.
    fromUtc_ = previous.atUtc.isValid() ? previous.atUtc.toMSecsSinceEpoch()
                                        : std::numeric_limits<qint64>::min() / 2;
    toUtc_ = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch()
                                  : std::numeric_limits<qint64>::max() / 2;
}

ZoneOffsetCache* ZoneOffsetCache::system() {
    // The zone is read once for the whole process. Each thread gets its own cache, because every
    // lookup outside the span rewrites the cache's span and offset.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid()) return nullptr;
    thread_local ZoneOffsetCache cache(zone);
    return &cache;
}

QDate localToday() {
    ZoneOffsetCache* const local = ZoneOffsetCache::system();
    // Without a valid system zone, QDate::currentDate() is used instead.
    return local ? local->dateAt(QDateTime::currentMSecsSinceEpoch()) : QDate::currentDate();
}

QString amountText(QStringView prefix, qint64 amount, QStringView suffix) {
    // The digits are written at the end of a stack buffer, so the string is allocated once at its
    // exact length: -1234 with the suffix "원" gives "-1,234원".
    char16_t buffer[kMaxGroupedLength];
    char16_t* const end = buffer + kMaxGroupedLength;
    const char16_t* const start = writeGroupedBackwards(end, amount);
    QString text(prefix.size() + (end - start) + suffix.size(), Qt::Uninitialized);
    QChar* out = text.data();
    out = std::copy(prefix.begin(), prefix.end(), out);
    out = std::copy(start, static_cast<const char16_t*>(end), out);
    std::copy(suffix.begin(), suffix.end(), out);
    return text;
}

QString wonText(qint64 amount) {
    return amountText({}, amount, u"원");
}

}  // namespace quendra
