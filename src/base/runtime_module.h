// Parts of App whose libraries only one feature needs (the statement readers,
// printing) are modules of their own, opened at that feature's first use so
// that their libraries cost nothing at start. A module sits beside the library
// this code was linked into: App in its folder once installed, the programs in
// the build's bin folder.
#pragma once

#include <QString>

namespace quendra {

// Opens the module file `fileName` and resolves its entry point; nullptr when
// the file or the entry is missing. A module once opened stays open.
void* resolveModuleEntry(const QString& fileName, const char* entry);

}  // namespace quendra
