#include "whole_file_save.h"

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>

namespace quendra {

std::optional<QString> notRegularFileReason(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat target {};
    // stat follows links: a link is judged by what it points at.
    if (::stat(native.constData(), &target) != 0) {
        if (errno == ELOOP) return QStringLiteral("it is a loop of links");
        return std::nullopt;  // nothing there yet, or the save itself will say why not
    }
    if (S_ISREG(target.st_mode)) return std::nullopt;
    if (S_ISDIR(target.st_mode)) return QStringLiteral("it is a folder, not a file");
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISFIFO(target.st_mode)) return QStringLiteral("it is a pipe, not a file");
    if (S_ISSOCK(target.st_mode)) return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is not a regular file");
}

void saveWholeFile(const QByteArray& bytes, const QString& path) {
    const auto fail = [&path](const QString& reason) {
        throw WholeFileSaveError(
            QStringLiteral("cannot write %1: %2").arg(path, reason).toStdString());
    };
    if (path.isEmpty()) fail(QStringLiteral("no file name"));
    if (const auto reason = notRegularFileReason(path)) fail(*reason);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        fail(file.errorString());  // the temporary file goes with `file`
    }
    // The target may have been swapped for something else while writing.
    if (const auto reason = notRegularFileReason(path)) fail(*reason);
    if (!file.commit()) fail(file.errorString());
}

}  // namespace quendra
