/*
 * Forwards each StatementReader call to the matching reader in a StatementFormats table, which is
 * loaded on first use from a separate module through resolveModuleEntry.
 */
#include "statement_reader.h"

#include "runtime_module.h"
#include "statement_formats.h"

namespace quendra {
namespace {

const StatementFormats& formats() {
    // The module is resolved once, on the first call of any reader. If it cannot be found, null is
    // kept, so every later call throws the same error without trying again.
    static const StatementFormats* loaded = [] {
        const auto entry = reinterpret_cast<StatementFormatsEntry>(resolveModuleEntry(
            QStringLiteral(QUENDRA_STATEMENT_FORMATS_FILE), kStatementFormatsEntry));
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
