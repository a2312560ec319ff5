/*
 * Reads statement files into previews and commits them to the own-card store. readFile does the
 * blocking work: it reads the table, finds the layout, applies a column choice remembered for that
 * layout and parses the rows. read runs readFile on a QtConcurrent worker, and remap re-parses
 * there with the user's columns; both deliver either the preview or the thrown exception through
 * their future. commit turns a certain preview into one import request for the store and remembers
 * the user's columns.
 */
#include "statement_importer.h"

#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace quendra {

StatementPreview StatementImporter::readFile(const QString& path,
                                             const QMap<QString, ColumnMapping>& remembered,
                                             const std::function<void(int)>& progress) {
    StatementPreview preview;
    preview.path = path;
    preview.fileName = QFileInfo(path).fileName();
    preview.table = StatementReader::read(path, progress);
    preview.layout = StatementLayout::find(preview.table);
    // A table with no header row holds nothing to import, so this is reported as a read error with
    // a message for the user.
    if (preview.layout.headerRow < 0)
        throw StatementReadError(QStringLiteral("파일에서 이용내역 표를 찾을 수 없습니다."));
    // A choice remembered for the same header signature replaces the recognised columns. The
    // layout counts as remembered only if that choice covers every required role.
    const auto choice = remembered.constFind(preview.layout.signature);
    if (choice != remembered.constEnd()) {
        preview.layout.applyMapping(*choice);
        preview.layout.remembered = preview.layout.certain;
    }
    if (preview.layout.certain) {
        // Parsing fills 60 to 100 of the progress range; e.g. 5,000 of 10,000 rows gives 60 + 40 *
        // 5000 / 10000 = 80. qMax keeps an empty table from dividing by zero.
        preview.parsed =
            parseStatement(preview.table, preview.layout, [&progress](int done, int total) {
                if (progress) progress(60 + 40 * done / qMax(1, total));
            });
    }
    if (progress) progress(100);
    return preview;
}

QFuture<StatementPreview> StatementImporter::read(const QString& path) const {
    // The mappings are copied here, on the caller's thread, so the worker never touches the store.
    const QMap<QString, ColumnMapping> remembered = store_.rememberedMappings();
    return QtConcurrent::run(
        [](QPromise<StatementPreview>& promise, const QString& file,
           const QMap<QString, ColumnMapping>& choices) {
            promise.setProgressRange(0, 100);
            try {
                promise.addResult(readFile(
                    file, choices, [&promise](int percent) { promise.setProgressValue(percent); }));
            } catch (...) {
                // The exception is rethrown to whoever waits on the future, so StatementReadError
                // reaches an onFailed that is typed for it.
                promise.setException(std::current_exception());
            }
        },
        path, remembered);
}

// Takes the preview by value and parses on a worker. A mapping that still lacks a required role
// leaves parsed empty, and the preview still needs mapping.
QFuture<StatementPreview> StatementImporter::remap(StatementPreview preview,
                                                   const ColumnMapping& mapping) {
    return QtConcurrent::run(
        [](QPromise<StatementPreview>& promise, StatementPreview chosen,
           const ColumnMapping& columns) {
            try {
                chosen.layout.applyMapping(columns);
                chosen.mappedByUser = true;
                chosen.parsed = chosen.layout.certain ? parseStatement(chosen.table, chosen.layout)
                                                      : ParsedStatement{};
                promise.addResult(std::move(chosen));
            } catch (...) {
                promise.setException(std::current_exception());
            }
        },
        std::move(preview), mapping);
}

StatementImport StatementImporter::commit(qint64 cardId, const StatementPreview& preview) {
    // An uncertain preview is refused before anything is written.
    if (preview.needsMapping())
        throw OwnCardStoreError(
            QStringLiteral("the columns of %1 are not chosen yet").arg(preview.fileName));
    OwnCardStore::ImportRequest request;
    request.cardId = cardId;
    request.fileName = preview.fileName;
    request.rows = preview.parsed.rows;
    request.rowsRefused = int(preview.parsed.refused.size());
    request.period = preview.parsed.period;
    request.lastFour = preview.layout.lastFour;
    const StatementImport done = store_.importStatement(request);
    // The columns are remembered only after importStatement has returned; if it throws, no choice
    // is stored.
    if (preview.mappedByUser)
        store_.rememberMapping(preview.layout.signature, preview.layout.columns);
    return done;
}

}  // namespace quendra
