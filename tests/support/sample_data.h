// The sample back-end's data, read by tests straight from the source tree:
// the catalogue and the monthly documents of the sample person's cards.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <stdexcept>

namespace quendra::testing {

// A file of the data folder, e.g. "cards.json" or "my-cards".
inline QString sampleDataPath(const QString& relative) {
    return QDir::cleanPath(QStringLiteral(QUENDRA_TEST_FIXTURES "/../../sample-backend/data/") +
                           relative);
}

inline QByteArray sampleDataBytes(const QString& relative) {
    QFile file(sampleDataPath(relative));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no sample data " + relative.toStdString());
    return file.readAll();
}

// The monthly document of one of the sample person's cards.
inline QString sampleDocumentPath(const QString& qdCardId) {
    return sampleDataPath(QStringLiteral("my-cards/") + qdCardId + QStringLiteral(".json"));
}

inline QByteArray sampleDocumentBytes(const QString& qdCardId) {
    return sampleDataBytes(QStringLiteral("my-cards/") + qdCardId + QStringLiteral(".json"));
}

}  // namespace quendra::testing
