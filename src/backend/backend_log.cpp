/*
 * Defines the back-end debug-log category, filtered by kDebugLogThreshold from logger_utils.h.
 */
#include "backend_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcBackend, "quendra.backend", kDebugLogThreshold)

}  // namespace quendra
