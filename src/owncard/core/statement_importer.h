// Imports a statement file into one of the user's cards: the file is read,
// its layout found and its rows parsed on a worker thread (a 10,000-row
// spreadsheet must not freeze the window), with progress on the future; the
// caller looks at the result (refused rows, an uncertain layout that needs
// the user's mapping) and commits it, and only then is the store written, on
// the caller's thread.
#pragma once

#include <QFuture>
#include <QMap>
#include <QString>

#include "own_card_store.h"
#include "statement_layout.h"
#include "statement_parser.h"
#include "statement_reader.h"
#include "statement_table.h"

namespace quendra {

struct StatementPreview {
    QString path;
    QString fileName;
    StatementTable table;
    StatementLayout layout;
    // Empty until the layout is certain.
    ParsedStatement parsed;
    // The user chose the columns: the choice is remembered on commit.
    bool mappedByUser = false;

    bool needsMapping() const { return !layout.certain; }
};

class StatementImporter {
public:
    static constexpr int kPreviewRows = 10;

    explicit StatementImporter(OwnCardStore& store) : store_(store) {}

    // Read, find the layout (or the columns remembered for it) and parse.
    // Fails with StatementReadError, the message ready for the user.
    static StatementPreview readFile(const QString& path,
                                     const QMap<QString, ColumnMapping>& remembered,
                                     const std::function<void(int percent)>& progress = {});
    // readFile on a worker thread; progress runs from 0 to 100.
    QFuture<StatementPreview> read(const QString& path) const;
    // The user's column roles for an uncertain layout, parsed on a worker.
    static QFuture<StatementPreview> remap(StatementPreview preview, const ColumnMapping& mapping);

    // Writes the readable rows in one transaction (OwnCardStoreError when it
    // cannot; then nothing is written) and remembers a mapping the user chose.
    StatementImport commit(qint64 cardId, const StatementPreview& preview);

private:
    OwnCardStore& store_;
};

}  // namespace quendra
