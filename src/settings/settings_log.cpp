/*
 * Defines the settings logging category "quendra.settings", with its default enabled threshold
 * taken from kDebugLogThreshold.
 */
#include "settings_log.h"

#include "logger_utils.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcSettings, "quendra.settings", kDebugLogThreshold)

}  // namespace quendra
