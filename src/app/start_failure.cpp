/*
 * Builds the start-up error text for a store that would not open: storeName turns the box name
 * into words, and the last sentence tells whether the file was moved aside, left in place, or
 * never created.
 */
#include "start_failure.h"

#include <QDir>
#include <QFileInfo>

#include "box.h"

namespace quendra {

namespace {

QString storeName(const QString& boxName) {
    if (boxName == QLatin1String("app")) return QStringLiteral("preferences store");
    if (boxName == QLatin1String("cache")) return QStringLiteral("response cache store");
    // Any other box name is quoted as it stands, e.g. "logs" gives store "logs".
    return QStringLiteral("store \"%1\"").arg(boxName);
}

}  // namespace

QString startFailureMessage(const QString& boxName, const QString& folder,
                            const BoxOpenError& error) {
    const QString file = QDir::toNativeSeparators(error.path());
    QString fate;
    // A non-empty movedTo is checked first; only otherwise does the file's presence on disk choose
    // between the other two sentences.
    if (!error.movedTo().isEmpty()) {
        fate = QStringLiteral(
                   "The unreadable file was moved to \"%1\"; a new one could not be created.")
                   .arg(QDir::toNativeSeparators(error.movedTo()));
    } else if (QFileInfo::exists(error.path())) {
        fate = QStringLiteral("The file \"%1\" was left as it is.").arg(file);
    } else {
        fate = QStringLiteral("The file \"%1\" could not be created.").arg(file);
    }
    return QStringLiteral("The %1 in \"%2\" cannot be opened: %3\n\n%4 Quendra will now close.")
        .arg(storeName(boxName), QDir::toNativeSeparators(folder), error.reason(), fate);
}

}  // namespace quendra
