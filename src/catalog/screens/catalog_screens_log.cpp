/*
 * Defines the catalogue screens' log category, with its threshold from logger_utils.
 */
#include "catalog_screens_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcCatalogScreens, "quendra.catalog.screens", kDebugLogThreshold)

}  // namespace quendra
