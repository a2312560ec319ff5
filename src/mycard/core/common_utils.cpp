#include "common_utils.h"

#include <QStringList>
#include <limits>

namespace quendra {

QString CurrencyFormat::format(qint64 amount) const {
    // Work on the magnitude as unsigned so the most negative value survives.
    const bool negative = amount < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    QString digits = QString::number(magnitude);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i - lead) % 3 == 0) grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

CommonUtils& CommonUtils::shared() {
    static CommonUtils instance;
    return instance;
}

qint64 CommonUtils::parseInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-')))
        ++i;
    bool digitsOnly = i < trimmed.size();
    for (qsizetype j = i; j < trimmed.size(); ++j) {
        if (trimmed[j] < QLatin1Char('0') || trimmed[j] > QLatin1Char('9')) digitsOnly = false;
    }
    bool ok = false;
    const qint64 value = digitsOnly ? trimmed.toLongLong(&ok) : 0;
    if (!ok) throw FormatError(("not an integer: \"" + text + "\"").toStdString());
    return value;
}

qint64 CommonUtils::convertFormattedKRWToInt(const QString& text) const {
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

QString CommonUtils::getFormattedCurrency(qint64 amount) const {
    return currencyFormat_.format(amount);
}

QString CommonUtils::getFormattedDate(const QDateTime& time) const {
    // The pattern "MM.dd HH:mm", written directly: timelines format every approval.
    const QDate date = time.date();
    const QTime clock = time.time();
    if (!date.isValid() || !clock.isValid()) return {};
    const int fields[] = {date.month(), date.day(), clock.hour(), clock.minute()};
    const char separators[] = {'.', ' ', ':'};
    QString text(11, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) *out++ = QLatin1Char(separators[i - 1]);
        *out++ = QLatin1Char(char('0' + fields[i] / 10));
        *out++ = QLatin1Char(char('0' + fields[i] % 10));
    }
    return text;
}

QString CommonUtils::getFormattedBenefit(const QString& benefitType, qint64 amount) const {
    const QString value = getFormattedCurrency(amount);
    if (benefitType == QStringLiteral("할인")) return value + QStringLiteral("원 할인");
    if (benefitType == QStringLiteral("포인트")) return value + QStringLiteral("포인트 적립");
    return value + QStringLiteral("마일리지 적립");
}

QString CommonUtils::getYearMonthKey(const QString& year, const QString& month) {
    const qint64 y = parseInteger(year);
    const qint64 m = parseInteger(month);
    // Keep the arithmetic inside QDate's range; such years never come from data.
    if (y < 1 || y > 9999 || m < -120000 || m > 120000)
        throw FormatError(("year-month out of range: " + year + "/" + month).toStdString());
    const QDate first = QDate(int(y), 1, 1).addMonths(int(m - 1));
    if (!first.isValid() || first.year() < 1 || first.year() > 9999)
        throw FormatError(("year-month out of range: " + year + "/" + month).toStdString());
    return first.toString(QStringLiteral("yyyyMM"));
}

std::pair<int, int> CommonUtils::getYearMonthFromYYYYMMKey(const QString& key) {
    if (key.size() < 6) throw FormatError(("not a year-month key: \"" + key + "\"").toStdString());
    try {
        return {int(parseInteger(key.mid(0, 4))), int(parseInteger(key.mid(4, 2)))};
    } catch (const FormatError&) {
        throw FormatError(("not a year-month key: \"" + key + "\"").toStdString());
    }
}

QString CommonUtils::getMonthHeading(const QString& year, const QString& month) {
    return year + QStringLiteral("년 ") + month + QStringLiteral("월");
}

QString CommonUtils::getMonthPickerText(const QDate& firstDayOfMonth) {
    return QString::number(firstDayOfMonth.year()) + QStringLiteral("년 ") +
           QString::number(firstDayOfMonth.month()) + QStringLiteral("월");
}

QString wonText(qint64 amount) {
    return CommonUtils::shared().getFormattedCurrency(amount) + QStringLiteral("원");
}

}  // namespace quendra
