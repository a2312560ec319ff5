/*
 * Finds a statement table's header row and each column's role by matching cell texts, without
 * spaces and bracketed units, against the names issuers use. find scores the first forty rows and
 * falls back to the widest row when no header is recognised. It marks the layout certain only when
 * date, shop and amount all have a column, hashes the header into a signature, and scans the title
 * rows above it for a period and the card's last four digits. The same name table gives the order
 * in which roles claim columns, the labels shown and the keys used to store a mapping as text.
 */
#include "statement_layout.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <algorithm>

namespace quendra {
namespace {

// Title rows rarely run past a dozen; a header further down is not looked for.
constexpr int kHeaderSearchRows = 40;

// One role's storage key, the label shown for it, and the names that identify its column.
struct ColumnNames {
    StatementColumn column;
    const char* key;
    const char* label;
    // Names as issuers write them, without spaces and bracketed units; the
    // earlier name wins when a file has two of them.
    QStringList names;
};

// The order of roles matters: recognise lets each role claim its column in this order, so a column
// whose name appears under two roles goes to the role listed first.
const QList<ColumnNames>& columnNames() {
    static const QList<ColumnNames> names = {
        {StatementColumn::Date,
         "date",
         "이용일자",
         {"이용일자", "승인일자", "거래일자", "이용일시", "승인일시", "거래일시", "매출일자",
          "이용일", "승인일", "거래일", "사용일자", "사용일시", "일자", "날짜"}},
        {StatementColumn::Time,
         "time",
         "이용시간",
         {"이용시간", "승인시각", "승인시간", "이용시각", "거래시간", "거래시각", "시간", "시각"}},
        {StatementColumn::Shop,
         "shop",
         "가맹점명",
         {"가맹점명", "이용가맹점", "이용하신곳", "이용가맹점명", "가맹점", "이용처", "사용처",
          "거래처", "상호명"}},
        {StatementColumn::Amount,
         "amount",
         "이용금액",
         {"원화금액", "원화환산금액", "이용금액", "승인금액", "거래금액", "매출금액", "사용금액",
          "결제금액", "금액"}},
        {StatementColumn::ApprovalNumber, "number", "승인번호", {"승인번호", "승인no", "승인no."}},
        {StatementColumn::Status,
         "status",
         "취소여부",
         {"취소여부", "상태", "승인구분", "취소구분", "승인상태", "처리상태", "구분"}},
        {StatementColumn::Instalment,
         "instalment",
         "할부개월",
         {"할부개월", "할부기간", "할부개월수", "할부", "이용구분", "결제방법", "결제구분"}},
        {StatementColumn::Foreign,
         "foreign",
         "해외이용",
         {"해외이용", "해외이용여부", "국내/해외", "국내해외구분", "해외구분", "국내외구분"}},
        {StatementColumn::LocalAmount,
         "local",
         "현지금액",
         {"현지금액", "현지이용금액", "현지통화금액", "외화금액"}},
        {StatementColumn::Currency,
         "currency",
         "통화",
         {"통화", "통화코드", "결제통화", "현지통화"}},
    };
    return names;
}

QString normalisedName(const QString& cell) {
    // Removes parenthesised and bracketed parts, whitespace, asterisks and colons, then
    // lowercases. For example "Amount (KRW) :" becomes "amount".
    static const QRegularExpression bracketed(QStringLiteral("\\([^)]*\\)|\\[[^]]*\\]|[\\s*:]"));
    QString name = cell;
    name.remove(bracketed);
    return name.toLower();
}

// Role of each column of a row, by name; a column gets one role, a role one column.
ColumnMapping recognise(const QStringList& row) {
    ColumnMapping mapping;
    // Marks the columns already claimed by an earlier role.
    QList<bool> taken(row.size(), false);
    for (const ColumnNames& role : columnNames()) {
        for (const QString& name : role.names) {
            // Finds the first cell with this name. If that column is taken, the role's next name
            // is tried, not a later cell with the same name.
            const auto at = std::find_if(row.begin(), row.end(), [&](const QString& cell) {
                return normalisedName(cell) == name;
            });
            if (at == row.end()) continue;
            const int column = int(at - row.begin());
            if (taken[column]) continue;
            taken[column] = true;
            mapping.insert(role.column, column);
            // The first free match settles this role.
            break;
        }
    }
    return mapping;
}

// Counts cells with any non-whitespace text.
int filledCells(const QStringList& row) {
    return int(std::count_if(row.begin(), row.end(),
                             [](const QString& cell) { return !cell.trimmed().isEmpty(); }));
}

// Trailing empty cells are dropped, so a header padded with blank columns keeps its signature.
// Joining with 0x1f keeps ["ab","c"] and ["a","bc"] apart, and the SHA-256 hex gives a
// fixed-length key.
QString signatureOf(const QStringList& header) {
    QStringList names;
    for (const QString& cell : header) names.append(normalisedName(cell));
    while (!names.isEmpty() && names.last().isEmpty()) names.removeLast();
    return QString::fromLatin1(
        QCryptographicHash::hash(names.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

}  // namespace

const QList<StatementColumn>& StatementLayout::requiredColumns() {
    static const QList<StatementColumn> required = {StatementColumn::Date, StatementColumn::Shop,
                                                    StatementColumn::Amount};
    return required;
}

const QList<StatementColumn>& StatementLayout::allColumns() {
    static const QList<StatementColumn> all = [] {
        QList<StatementColumn> columns;
        for (const ColumnNames& role : columnNames()) columns.append(role.column);
        return columns;
    }();
    return all;
}

QString StatementLayout::columnName(StatementColumn column) {
    for (const ColumnNames& role : columnNames())
        if (role.column == column) return QString::fromUtf8(role.label);
    return {};
}

QString StatementLayout::columnKey(StatementColumn column) {
    for (const ColumnNames& role : columnNames())
        if (role.column == column) return QString::fromLatin1(role.key);
    return {};
}

StatementLayout StatementLayout::find(const StatementTable& table) {
    StatementLayout layout;
    // A table shorter than kHeaderSearchRows is searched whole.
    const int searched = int(qMin<qsizetype>(table.rows.size(), kHeaderSearchRows));
    int bestRoles = 0;
    for (int row = 0; row < searched; ++row) {
        const ColumnMapping mapping = recognise(table.rows[row]);
        int required = 0;
        for (StatementColumn column : requiredColumns()) required += mapping.contains(column);
        // Two required roles make a header; a title row naming one word does not.
        const int score = required * 100 + int(mapping.size());
        if (required >= 2 && score > bestRoles) {
            bestRoles = score;
            layout.headerRow = row;
            layout.columns = mapping;
        }
    }
    if (layout.headerRow < 0) {
        // No header by name: the first row as wide as the table's widest
        // stands for it, and the user chooses the roles.
        int widest = 0;
        for (int row = 0; row < searched; ++row)
            widest = qMax(widest, filledCells(table.rows[row]));
        // When no row has two filled cells, headerRow stays -1 and the layout is returned
        // uncertain, with no signature.
        if (widest < 2) return layout;
        for (int row = 0; row < searched; ++row) {
            if (filledCells(table.rows[row]) >= widest) {
                layout.headerRow = row;
                break;
            }
        }
    }
    // A fallback header has no columns, so it is always uncertain. Its signature is still
    // computed, so the user's choice for it can be remembered.
    layout.certain = layout.missingColumns().isEmpty();
    layout.signature = signatureOf(table.rows[layout.headerRow]);
    // Only rows above the header are scanned, and the first period and first card digits found are
    // kept.
    for (int row = 0; row < layout.headerRow; ++row) {
        const QString text = table.rows[row].join(QLatin1Char(' '));
        if (!layout.period.isValid())
            if (const auto period = statement_values::findPeriod(text)) layout.period = *period;
        if (layout.lastFour.isEmpty())
            if (const auto four = statement_values::findLastFour(text)) layout.lastFour = *four;
    }
    return layout;
}

QList<StatementColumn> StatementLayout::missingColumns() const {
    QList<StatementColumn> missing;
    for (StatementColumn column : requiredColumns())
        if (!columns.contains(column)) missing.append(column);
    return missing;
}

// The mapping replaces the columns instead of merging with them, and certainty is recomputed from
// the new columns.
void StatementLayout::applyMapping(const ColumnMapping& mapping) {
    columns = mapping;
    certain = missingColumns().isEmpty();
}

QStringList StatementLayout::headerCells(const StatementTable& table) const {
    // An out-of-range header gives an empty list instead of indexing outside the table.
    if (headerRow < 0 || headerRow >= table.rows.size()) return {};
    return table.rows[headerRow];
}

// Blank rows are skipped and do not count toward count. With headerRow -1 the preview starts at
// the first row.
QList<QStringList> StatementLayout::previewRows(const StatementTable& table, int count) const {
    QList<QStringList> rows;
    for (qsizetype row = headerRow + 1; row < table.rows.size() && rows.size() < count; ++row)
        if (filledCells(table.rows[row]) > 0) rows.append(table.rows[row]);
    return rows;
}

// The roles come in enum order, because QMap is sorted by key: {Amount: 3, Date: 0} gives
// "date=0;amount=3".
QString StatementLayout::mappingToText(const ColumnMapping& mapping) {
    QStringList parts;
    for (auto it = mapping.begin(); it != mapping.end(); ++it)
        parts.append(columnKey(it.key()) + QLatin1Char('=') + QString::number(it.value()));
    return parts.join(QLatin1Char(';'));
}

// The inverse of mappingToText. Any part without exactly one "=", with a negative or non-numeric
// column, or with an unknown key fails the whole text. Empty text gives an empty mapping, and a
// repeated key keeps its last column.
std::optional<ColumnMapping> StatementLayout::mappingFromText(const QString& text) {
    ColumnMapping mapping;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char('='));
        bool ok = false;
        const int column = pair.size() == 2 ? pair[1].toInt(&ok) : -1;
        if (!ok || column < 0) return std::nullopt;
        const auto role = std::find_if(
            columnNames().begin(), columnNames().end(),
            [&](const ColumnNames& names) { return QLatin1String(names.key) == pair[0]; });
        if (role == columnNames().end()) return std::nullopt;
        mapping.insert(role->column, column);
    }
    return mapping;
}

}  // namespace quendra
