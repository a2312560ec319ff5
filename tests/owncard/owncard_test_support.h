// The sample statements and a store in a folder of its own.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "own_card_store.h"
#include "statement_importer.h"

namespace quendra::testing {

inline QString statementFixture(const QString& name) {
    return QDir::cleanPath(QStringLiteral(QUENDRA_TEST_FIXTURES "/statements/") + name);
}

// A file in the folder with the given bytes.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
    return path;
}

// Reads a statement as the importer does, on the calling thread.
inline StatementPreview readStatement(const QString& path,
                                      const QMap<QString, ColumnMapping>& remembered = {}) {
    return StatementImporter::readFile(path, remembered);
}

inline qint64 netTotal(const QList<OwnApproval>& approvals) {
    qint64 total = 0;
    for (const OwnApproval& approval : approvals) total += approval.netAmount;
    return total;
}

}  // namespace quendra::testing
