// Debug log of the libraries: one logging category per library
// (quendra.base, quendra.backend, quendra.catalog, …). Development builds
// print their debug lines; release builds print them only when switched on,
// e.g. QT_LOGGING_RULES="quendra.*.debug=true". Never log key material or
// other secrets.
#pragma once

#include <QLoggingCategory>

namespace quendra {

// The lowest level a library's category prints by default.
#if defined(QUENDRA_DEBUG_LOG) && QUENDRA_DEBUG_LOG
constexpr QtMsgType kDebugLogThreshold = QtDebugMsg;
#else
constexpr QtMsgType kDebugLogThreshold = QtInfoMsg;
#endif

Q_DECLARE_LOGGING_CATEGORY(lcBase)

// Writes the current call stack as one debug line of the category.
using LogCategory = const QLoggingCategory& (*)();
void logCallStack(LogCategory category);

}  // namespace quendra
