/*
 * Defines the catalogue logging category, with kDebugLogThreshold as its threshold.
 */
#include "catalog_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcCatalog, "quendra.catalog", kDebugLogThreshold)

}  // namespace quendra
