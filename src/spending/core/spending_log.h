// The debug-log category of the expenses core library (see logger_utils.h).
#pragma once

#include <QLoggingCategory>

namespace quendra {

Q_DECLARE_LOGGING_CATEGORY(lcSpending)

}  // namespace quendra
