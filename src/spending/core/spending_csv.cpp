/*
 * Turns a month's analysed approvals into CSV bytes. build writes the header row, then one row per
 * approval through row, which passes each field through quoteField. The card name, merchant and
 * exclusion reason first go through neutralizeFormula. The encoded text goes behind a fixed byte
 * prefix, and save hands the finished bytes to saveWholeFile unchanged.
 */
#include "spending_csv.h"

#include "spending_analysis.h"

namespace quendra {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString row(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) quoted << SpendingCsv::quoteField(field);
    // Every row, the last included, ends in CRLF; {"a", "b,c"} becomes a,"b,c" followed by CRLF.
    return quoted.join(QLatin1Char(',')) + kLineEnd;
}

}  // namespace

const QStringList& SpendingCsv::header() {
    static const QStringList columns = {
        QStringLiteral("승인일시"),    QStringLiteral("카드"),     QStringLiteral("가맹점"),
        QStringLiteral("카테고리"),    QStringLiteral("승인금액"), QStringLiteral("실적인정금액"),
        QStringLiteral("실적제외사유")};
    return columns;
}

QString SpendingCsv::quoteField(const QString& field) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool needsQuotes = false;
    for (const QChar c : field) {
        if (special.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    // A field with none of comma, quote, CR or LF comes back as it is; an empty field stays empty
    // and unquoted.
    if (!needsQuotes) return field;
    QString doubled = field;
    // say "hi" becomes "say ""hi""", with the whole field then wrapped in quotes.
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString SpendingCsv::neutralizeFormula(const QString& text) {
    static const QString starters = QStringLiteral("=+-@\t\r");
    // "-5" becomes "'-5", and "5" or an empty text is unchanged; the apostrophe is added before
    // quoteField runs on the result.
    if (!text.isEmpty() && starters.contains(text.front())) return QLatin1Char('\'') + text;
    return text;
}

QByteArray SpendingCsv::build(const MonthSpending& month) {
    QString text = row(header());
    for (const SpendingApproval& entry : month.approvals) {
        // Each entry's approval and card are dereferenced, so both must be set.
        const MyCardApprovalModel& approval = *entry.approval;
        text +=
            // An approval without a readable time has an empty cell, never a made-up one.
            row({approval.approvedDtime.isValid()
                     ? approval.approvedDtime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                     : QString(),
                 neutralizeFormula(entry.card->cardName), neutralizeFormula(approval.merchantName),
                 entry.category, QString::number(approval.approvedAmt),
                 QString::number(approval.perfIncludedAmt),
                 neutralizeFormula(approval.perfExclusionReason)});
    }
    // The prefix is written once, ahead of the header row.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void SpendingCsv::save(const QByteArray& bytes, const QString& path) {
    saveWholeFile(bytes, path);
}

}  // namespace quendra
