// Reads a statement file into a grid, whatever the issuer saved it as: CSV or
// TSV (UTF-8 with or without byte-order mark, UTF-16, CP949/EUC-KR), XLSX and
// ODS through liborcus, legacy XLS (BIFF8) through FreeXL, and the HTML tables
// some sites save with an .xls name through libxml2. The kind is told from
// the bytes, not the name. A file that is not a statement fails with
// StatementReadError and a message the user can act on.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "statement_table.h"

namespace quendra {

class StatementReader {
public:
    // Statements run to a few megabytes; far beyond that a file is not one.
    static constexpr qint64 kMaxFileBytes = 32LL * 1024 * 1024;
    // A sheet that claims more rows than this is not a statement either.
    static constexpr int kMaxRows = 200000;

    using Progress = std::function<void(int percent)>;

    // Reads the file; with several sheets, the first that holds a table.
    static StatementTable read(const QString& path, const Progress& progress = {});

    // The readers for one kind each, on bytes already in memory.
    static StatementTable readText(const QByteArray& bytes, const Progress& progress = {});
    static StatementTable readHtml(const QByteArray& bytes);
    static StatementTable readSpreadsheet(const QByteArray& bytes, bool ods);
    static StatementTable readXls(const QString& path);
};

}  // namespace quendra
