/*
 * Turns the rows below a certain layout's header into approvals and refused rows. Each row is
 * skipped (blank, a repeated header or a total), refused with its line and a reason, or read into
 * a StatementRow with its date, time, shop, signed amount, approval number, instalment and foreign
 * flag. Each approval gets an identity string built from its content and numbered to tell apart
 * identical rows in one file. The statement's period is the one found in the title rows, or else
 * the range of the approval dates.
 */
#include "statement_parser.h"

#include <QHash>
#include <QRegularExpression>

namespace quendra {
namespace {

// Progress is reported once every 1000 table rows.
constexpr int kProgressStep = 1000;

// Gives the trimmed text of the role's column, or an empty string when the role has no column or
// the row is too short to reach it.
QString cell(const QStringList& row, const StatementLayout& layout, StatementColumn column) {
    const int index = layout.columns.value(column, -1);
    return index >= 0 && index < row.size() ? row[index].trimmed() : QString();
}

bool isEmptyRow(const QStringList& row) {
    for (const QString& text : row)
        if (!text.trimmed().isEmpty()) return false;
    return true;
}

// Totals and sub-totals under the table are not approvals.
bool isSummaryRow(const QStringList& row) {
    // A row counts as a total when any one of its cells begins with a total word,
    // case-insensitively.
    static const QRegularExpression total(
        QStringLiteral("^(합계|소계|총계|총\\s*이용금액|총\\s*합계|"
                       "합\\s*계|total)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : row)
        if (total.match(text.trimmed()).hasMatch()) return true;
    return false;
}

// "3개월" or "12m" gives 3 or 12. An empty cell, "일시불", a cell without digits or a count of 1 gives
// 0. Only the first run of one or two digits is read.
int instalmentMonths(const QString& text) {
    static const QRegularExpression months(QStringLiteral("(\\d{1,2})\\s*(개월|回|m)?"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (text.isEmpty() || text.contains(QStringLiteral("일시불"))) return 0;
    const auto match = months.match(text);
    const int count = match.hasMatch() ? match.captured(1).toInt() : 0;
    return count > 1 ? count : 0;
}

// The whole trimmed cell must be one of the yes words; "yes please" is not foreign.
bool saysForeign(const QString& text) {
    static const QRegularExpression yes(QStringLiteral("^(y|yes|예|o|해외|해외이용|true|1)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return yes.match(text.trimmed()).hasMatch();
}

// Any currency other than an empty cell or one of the won forms marks the row foreign, whatever
// the code is.
bool isForeignCurrency(const QString& text) {
    const QString code = text.trimmed().toUpper();
    return !code.isEmpty() && code != QLatin1String("KRW") && code != QStringLiteral("원") &&
           code != QStringLiteral("₩") && code != QStringLiteral("원화");
}

// A spreadsheet's number cell loses nothing of an approval number but its
// text form: "12345678.0" is "12345678".
QString approvalNumber(QString text) {
    static const QRegularExpression wholeNumber(QStringLiteral("^(\\d+)\\.0+$"));
    const auto match = wholeNumber.match(text);
    if (match.hasMatch()) text = match.captured(1);
    return text;
}

// Reasons quote at most 40 characters of the offending cell.
QString quoted(const QString& text) {
    return QStringLiteral("\"%1\"").arg(text.left(40));
}

}  // namespace

ParsedStatement parseStatement(const StatementTable& table, const StatementLayout& layout,
                               const std::function<void(int, int)>& progress) {
    ParsedStatement parsed;
    // Without a header or a complete layout, the result has no rows and no refusals.
    if (layout.headerRow < 0 || !layout.certain) return parsed;
    const QStringList& header = table.rows[layout.headerRow];
    QHash<QString, int> repeats;
    QDate first, last;
    const int total = int(table.rows.size());

    for (int index = layout.headerRow + 1; index < total; ++index) {
        if (progress && index % kProgressStep == 0) progress(index, total);
        const QStringList& row = table.rows[index];
        // The file's own line number when the reader recorded one, otherwise the row's position
        // counted from 1.
        const int line = table.lines.value(index, index + 1);
        // Exports that run over pages repeat the header.
        if (isEmptyRow(row) || row == header) continue;
        const auto refuse = [&](const QString& reason) { parsed.refused.append({line, reason}); };

        const QString dateText = cell(row, layout, StatementColumn::Date);
        const auto when =
            statement_values::parseDateTime(dateText, layout.period, table.dayNumbers);
        // A row whose date cannot be read is passed over silently only when it looks like a total;
        // otherwise it is refused below.
        if (!when && isSummaryRow(row)) continue;
        if (!when) {
            refuse(dateText.isEmpty()
                       ? QStringLiteral("이용일자가 비어 있습니다")
                       : QStringLiteral("이용일자를 읽을 수 없습니다: %1").arg(quoted(dateText)));
            continue;
        }
        StatementRow approval;
        approval.line = line;
        approval.date = when->date;
        approval.time = when->time;
        const QString timeText = cell(row, layout, StatementColumn::Time);
        // The time column is read only when the date cell carried no time; a time given there
        // wins.
        if (!approval.time.isValid() && !timeText.isEmpty()) {
            const auto time = statement_values::parseTime(timeText, table.dayNumbers);
            if (!time) {
                refuse(QStringLiteral("이용시간을 읽을 수 없습니다: %1").arg(quoted(timeText)));
                continue;
            }
            approval.time = *time;
        }
        approval.shop = cell(row, layout, StatementColumn::Shop).simplified();
        if (approval.shop.isEmpty()) {
            refuse(QStringLiteral("가맹점명이 비어 있습니다"));
            continue;
        }
        const QString amountText = cell(row, layout, StatementColumn::Amount);
        const auto amount = statement_values::parseAmount(amountText);
        if (!amount) {
            refuse(amountText.isEmpty()
                       ? QStringLiteral("이용금액이 비어 있습니다")
                       : QStringLiteral("이용금액을 읽을 수 없습니다: %1").arg(quoted(amountText)));
            continue;
        }
        // A zero amount is refused, not imported.
        if (*amount == 0) {
            refuse(QStringLiteral("이용금액이 0원입니다"));
            continue;
        }
        const QString status = cell(row, layout, StatementColumn::Status);
        // A declined or failed status refuses the row before cancellation is decided, so such a
        // row never becomes a cancellation.
        if (status.contains(QStringLiteral("거절")) || status.contains(QStringLiteral("실패"))) {
            refuse(QStringLiteral("거절된 승인입니다: %1").arg(quoted(status)));
            continue;
        }
        approval.cancellation = *amount < 0 || status.contains(QStringLiteral("취소"));
        // A cancellation is always stored negative: a status saying cancelled with 15000 gives
        // -15000, and -15000 stays -15000.
        approval.amount = approval.cancellation ? -qAbs(*amount) : *amount;
        approval.approvalNumber =
            approvalNumber(cell(row, layout, StatementColumn::ApprovalNumber));
        const QString instalment = cell(row, layout, StatementColumn::Instalment);
        approval.instalmentMonths = instalmentMonths(instalment);
        approval.foreign = saysForeign(cell(row, layout, StatementColumn::Foreign)) ||
                           isForeignCurrency(cell(row, layout, StatementColumn::Currency)) ||
                           instalment.contains(QStringLiteral("해외")) ||
                           status.contains(QStringLiteral("해외"));

        const QString day = approval.date.toString(Qt::ISODate);
        // Approvals and cancellations are kept apart. With a number the identity is
        // "A|day|number"; a cancellation gets "C|day|number|amount". Without a number it is day,
        // time as HHmmss (empty when the time is unknown), shop and amount.
        QString identity = approval.cancellation ? QStringLiteral("C|") : QStringLiteral("A|");
        if (!approval.approvalNumber.isEmpty()) {
            identity += day + QLatin1Char('|') + approval.approvalNumber;
            // A partial cancellation may come more than once under one number.
            if (approval.cancellation)
                identity += QLatin1Char('|') + QString::number(approval.amount);
        } else {
            identity += day + QLatin1Char('|') + approval.time.toString(QStringLiteral("HHmmss")) +
                        QLatin1Char('|') + approval.shop + QLatin1Char('|') +
                        QString::number(approval.amount);
        }
        // The first row with a given identity gets "#1" and the next identical one "#2". Two equal
        // purchases in one file are both kept, and reading the same file again gives the same
        // identities.
        approval.identity = identity + QLatin1Char('#') + QString::number(++repeats[identity]);

        // The earliest and latest approval dates become the period when the title rows named none.
        if (!first.isValid() || approval.date < first) first = approval.date;
        if (!last.isValid() || approval.date > last) last = approval.date;
        parsed.rows.append(std::move(approval));
    }
    // The last report says all rows are done, even when the table's size is not a multiple of
    // kProgressStep.
    if (progress) progress(total, total);
    parsed.period = layout.period.isValid() ? layout.period : StatementPeriod{first, last};
    return parsed;
}

}  // namespace quendra
