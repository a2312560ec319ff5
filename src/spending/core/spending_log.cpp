/*
 * Defines the lcSpending logging category, "quendra.spending", at kDebugLogThreshold.
 */
#include "spending_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcSpending, "quendra.spending", kDebugLogThreshold)

}  // namespace quendra
