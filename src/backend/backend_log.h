// The debug-log category of the back-end access library (see logger_utils.h).
#pragma once

#include <QLoggingCategory>

namespace quendra {

Q_DECLARE_LOGGING_CATEGORY(lcBackend)

}  // namespace quendra
