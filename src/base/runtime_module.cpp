/*
 * Loads a module file from the folder of the library that holds this code and resolves one symbol
 * in it.
 */
#include "runtime_module.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace quendra {
namespace {

QString moduleFolder() {
    Dl_info info{};
    // dladdr on a function of this library names the file it was loaded from. When that fails, the
    // application folder is used.
    if (dladdr(reinterpret_cast<const void*>(&moduleFolder), &info) != 0 && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

}  // namespace

void* resolveModuleEntry(const QString& fileName, const char* entry) {
    QLibrary module(QDir(moduleFolder()).filePath(fileName));
    // A QLibrary is not unloaded when the object goes out of scope, so the resolved address stays
    // callable.
    return module.load() ? reinterpret_cast<void*>(module.resolve(entry)) : nullptr;
}

}  // namespace quendra
