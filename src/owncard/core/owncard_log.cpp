/*
 * Defines the own-card debug log category, filtered at kDebugLogThreshold.
 */
#include "owncard_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcOwnCard, "quendra.owncard", kDebugLogThreshold)

}  // namespace quendra
