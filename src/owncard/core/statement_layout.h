// Where a statement's table starts and which column holds what: the header
// row is found below any title rows, and its names are matched against the
// names issuers use. When a required column is not found the layout is
// uncertain, and the caller lets the user choose each column's role.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "statement_table.h"
#include "statement_values.h"

namespace quendra {

enum class StatementColumn {
    Date,
    Time,
    Shop,
    Amount,
    ApprovalNumber,
    Status,
    Instalment,
    Foreign,
    LocalAmount,
    Currency,
};

// Each role's column (0-based); a role without a column is absent.
using ColumnMapping = QMap<StatementColumn, int>;

struct StatementLayout {
    int headerRow = -1;  // -1: the file holds no table
    ColumnMapping columns;
    // Every required role has a column, recognised by name or chosen by the user.
    bool certain = false;
    // The columns came from a choice remembered for this layout.
    bool remembered = false;
    // Same header texts, same signature: how a choice is remembered.
    QString signature;
    StatementPeriod period;  // from the title rows, when they name one
    QString lastFour;        // from a masked card number in the title rows

    static const QList<StatementColumn>& requiredColumns();
    static const QList<StatementColumn>& allColumns();
    // The Korean name shown in the mapping step ("이용일자", "가맹점명", ...).
    static QString columnName(StatementColumn column);
    // Stable keys for storing a mapping ("date", "shop", ...).
    static QString columnKey(StatementColumn column);

    // The header row, its roles, the period and the card's last four digits.
    static StatementLayout find(const StatementTable& table);

    // The required roles that have no column.
    QList<StatementColumn> missingColumns() const;
    // Puts the user's (or a remembered) choice in place of the recognised one.
    void applyMapping(const ColumnMapping& mapping);
    // The header's texts, for showing with the preview.
    QStringList headerCells(const StatementTable& table) const;
    // The first rows below the header, as the mapping step shows them.
    QList<QStringList> previewRows(const StatementTable& table, int count) const;

    static QString mappingToText(const ColumnMapping& mapping);
    static std::optional<ColumnMapping> mappingFromText(const QString& text);
};

}  // namespace quendra
