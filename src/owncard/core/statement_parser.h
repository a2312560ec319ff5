// A statement's rows turned into approvals: each row below the header read
// with the layout's columns, or refused with its line and the reason.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

#include "statement_layout.h"
#include "statement_table.h"

namespace quendra {

struct StatementRow {
    int line = 0;
    QDate date;
    QTime time;  // invalid when the statement gives none
    QString shop;
    // Won; negative for a cancellation, which nets out the approval it cancels.
    qint64 amount = 0;
    QString approvalNumber;
    int instalmentMonths = 0;  // 0: paid at once (일시불)
    bool foreign = false;      // 해외; the amount is the won amount
    bool cancellation = false;
    // Who the row is, to skip it when a later file holds it again: the
    // approval number, else date, time, shop and amount, with a count for
    // true repeats within one file.
    QString identity;
};

struct RefusedRow {
    int line = 0;
    QString reason;
};

struct ParsedStatement {
    QList<StatementRow> rows;
    QList<RefusedRow> refused;
    // The title rows' period, else the first and last day of the rows.
    StatementPeriod period;
};

// Reads every row below the header. The layout must be certain.
ParsedStatement parseStatement(const StatementTable& table, const StatementLayout& layout,
                               const std::function<void(int done, int total)>& progress = {});

}  // namespace quendra
