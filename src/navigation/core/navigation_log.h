// The debug-log category of the navigation core library (see logger_utils.h).
#pragma once

#include <QLoggingCategory>

namespace quendra {

Q_DECLARE_LOGGING_CATEGORY(lcNavigation)

}  // namespace quendra
