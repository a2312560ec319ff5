// Saving a file the user named: all the bytes or nothing, and only in place of
// a regular file. The bytes go to a temporary file beside the target, which is
// then renamed over it; a device, pipe, socket or folder in its place (also
// behind a link) would be replaced by a plain file, so it is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace quendra {

// The file was not written; nothing was left behind under its name.
class WholeFileSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why `path` must not be written over ("is a device", "is a folder", …), or
// none when it names a regular file, a link to one, or nothing yet.
std::optional<QString> notRegularFileReason(const QString& path);

// Writes bytes to path whole; throws WholeFileSaveError with
// "cannot write <path>: <reason>".
void saveWholeFile(const QByteArray& bytes, const QString& path);

}  // namespace quendra
