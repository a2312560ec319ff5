// A month's approvals as CSV: UTF-8 with a byte-order mark so spreadsheet
// programs read the Korean text, RFC 4180 quoting, CRLF line ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "whole_file_save.h"

namespace quendra {

struct MonthSpending;

// The file could not be written; nothing was left behind under its name.
using SpendingCsvError = WholeFileSaveError;

class SpendingCsv {
public:
    // 승인일시, 카드, 가맹점, 카테고리, 승인금액, 실적인정금액, 실적제외사유.
    static const QStringList& header();

    // The header and one row per approval of the month, oldest first. Amounts
    // are plain integers; the time is "yyyy-MM-dd HH:mm:ss".
    static QByteArray build(const MonthSpending& month);
    // A field as RFC 4180 writes it: quoted when it holds a comma, a quote, CR
    // or LF, with its quotes doubled.
    static QString quoteField(const QString& field);
    // A text from a document that a spreadsheet would run as a formula
    // (=, +, -, @, tab or CR first) is written with a leading apostrophe.
    static QString neutralizeFormula(const QString& text);

    // Writes all the bytes or nothing, only in place of a regular file; throws
    // SpendingCsvError with the reason.
    static void save(const QByteArray& bytes, const QString& path);
};

}  // namespace quendra
