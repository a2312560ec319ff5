// Amounts, dates and times as card issuers write them in statements.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace quendra {

// The days a statement covers, from its title rows ("조회기간 2026.09.01 ~ 2026.09.30").
struct StatementPeriod {
    QDate from;
    QDate to;
    bool isValid() const { return from.isValid() && to.isValid() && from <= to; }
};

struct StatementDateTime {
    QDate date;
    QTime time;  // invalid when the cell holds a date only
};

namespace statement_values {

// Won: "1,234", "1,234원", "-1,234", "(1,234)", "₩1,234", "△1,234", "1234.0".
// None for anything else, a fraction of a won included.
std::optional<qint64> parseAmount(const QString& text);

// "2026.09.01", "2026-09-01", "2026/09/01", "20260901", "26.09.01",
// "2026년 9월 1일", each optionally followed by a time; a month and day alone
// ("09.01", "9/1", "9월 1일") take their year from the period, and need one.
// With dayNumbers, a spreadsheet day number ("46266", "46266.5") is a date
// and time too.
std::optional<StatementDateTime> parseDateTime(const QString& text, const StatementPeriod& period,
                                               bool dayNumbers);

// "12:34", "12:34:56", "1234", "123456", and with dayNumbers a fraction of a
// day ("0.52").
std::optional<QTime> parseTime(const QString& text, bool dayNumbers);

// The first two full dates in a title text ("조회기간 : 2026.09.01 ~ 2026.09.30").
std::optional<StatementPeriod> findPeriod(const QString& text);

// The last four digits of a masked card number ("****-****-****-1234",
// "1234-56**-****-5678"); none when the text holds no card number.
std::optional<QString> findLastFour(const QString& text);

}  // namespace statement_values
}  // namespace quendra
