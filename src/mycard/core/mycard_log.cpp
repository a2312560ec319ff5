/*
 * Defines the my-card log category "quendra.mycard", filtered at kDebugLogThreshold.
 */
#include "mycard_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcMyCard, "quendra.mycard", kDebugLogThreshold)

}  // namespace quendra
