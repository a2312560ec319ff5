// The debug-log category of the settings screen (see logger_utils.h).
#pragma once

#include <QLoggingCategory>

namespace quendra {

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

}  // namespace quendra
