#include "statement_reader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "statement_formats.h"

namespace quendra {
namespace {

// The module sits beside the library or program this code was linked into:
// App in its folder once installed, the programs in the build's bin folder.
QString modulePath() {
    Dl_info info{};
    QString folder = QCoreApplication::applicationDirPath();
    if (dladdr(reinterpret_cast<const void*>(&modulePath), &info) != 0 && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(QStringLiteral(QUENDRA_STATEMENT_FORMATS_FILE));
}

const StatementFormats& formats() {
    static const StatementFormats* loaded = [] {
        QLibrary module(modulePath());
        const auto entry = reinterpret_cast<StatementFormatsEntry>(
            module.load() ? module.resolve(kStatementFormatsEntry) : nullptr);
        return entry ? entry() : nullptr;
    }();
    if (!loaded) {
        throw StatementReadError(
            QStringLiteral("이용내역 파일을 읽는 구성 요소(%1)를 찾을 수 없습니다. Quendra를 다시 "
                           "설치해 주세요.")
                .arg(QStringLiteral(QUENDRA_STATEMENT_FORMATS_FILE)));
    }
    return *loaded;
}

}  // namespace

StatementTable StatementReader::read(const QString& path, const Progress& progress) {
    return formats().read(path, progress);
}

StatementTable StatementReader::readText(const QByteArray& bytes, const Progress& progress) {
    return formats().readText(bytes, progress);
}

StatementTable StatementReader::readHtml(const QByteArray& bytes) {
    return formats().readHtml(bytes);
}

StatementTable StatementReader::readSpreadsheet(const QByteArray& bytes, bool ods) {
    return formats().readSpreadsheet(bytes, ods);
}

StatementTable StatementReader::readXls(const QString& path) {
    return formats().readXls(path);
}

}  // namespace quendra
