// The statement readers are a module of their own beside App: liborcus (XLSX,
// ODS), FreeXL (XLS) and libxml2 (HTML tables) cost every start milliseconds
// and megabytes, and only an import needs them. StatementReader opens the
// module at its first use; the module hands over these functions.
#pragma once

#include "statement_reader.h"

namespace quendra {

struct StatementFormats {
    StatementTable (*read)(const QString& path, const StatementReader::Progress& progress);
    StatementTable (*readText)(const QByteArray& bytes, const StatementReader::Progress& progress);
    StatementTable (*readHtml)(const QByteArray& bytes);
    StatementTable (*readSpreadsheet)(const QByteArray& bytes, bool ods);
    StatementTable (*readXls)(const QString& path);
};

// The module's one exported function: returns its readers.
inline constexpr const char* kStatementFormatsEntry = "quendra_statement_formats";
using StatementFormatsEntry = const StatementFormats* (*)();

}  // namespace quendra
