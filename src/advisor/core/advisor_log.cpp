/*
 * Defines the quendra.advisor logging category with kDebugLogThreshold as its default level.
 */
#include "advisor_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcAdvisor, "quendra.advisor", kDebugLogThreshold)

}  // namespace quendra
