// Things in the file system that are not regular files, made in a test's own
// folder: what a save must refuse to write over.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <cstring>
#include <vector>

namespace quendra::testing {

struct SpecialFile {
    const char* kind;  // as the refusal names it: "device", "pipe", "socket", "folder"
    QString path;
};

// The mode of what path names, links followed; 0 when it names nothing.
inline mode_t fileTypeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// A device, a pipe, a socket, a folder and links to a device and a folder,
// all inside `folder`. The device is a private node when the test may make
// one (root); otherwise a link to /dev/null, which such a user cannot replace.
inline std::vector<SpecialFile> makeSpecialFiles(const QString& folder) {
    std::vector<SpecialFile> files;
    const QDir dir(folder);
    const QString device = dir.filePath(QStringLiteral("device"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QFile::link(QStringLiteral("/dev/null"), device);
    files.push_back({"device", device});

    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
    files.push_back({"pipe", pipe});

    const QString socketPath = dir.filePath(QStringLiteral("socket"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    if (fd >= 0 && std::size_t(native.size()) < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    if (fd >= 0) ::close(fd);  // the socket file stays
    files.push_back({"socket", socketPath});

    const QString folderPath = dir.filePath(QStringLiteral("folder.csv"));
    dir.mkdir(QStringLiteral("folder.csv"));
    files.push_back({"folder", folderPath});

    const QString deviceLink = dir.filePath(QStringLiteral("link-to-device.csv"));
    QFile::link(device, deviceLink);
    files.push_back({"device", deviceLink});
    const QString folderLink = dir.filePath(QStringLiteral("link-to-folder.csv"));
    QFile::link(folderPath, folderLink);
    files.push_back({"folder", folderLink});
    return files;
}

}  // namespace quendra::testing
