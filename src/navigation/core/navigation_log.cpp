/*
 * Defines the navigation log category with the threshold from logger_utils.
 */
#include "navigation_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcNavigation, "quendra.navigation", kDebugLogThreshold)

}  // namespace quendra
