// The debug-log category of the advisor core library (see logger_utils.h).
#pragma once

#include <QLoggingCategory>

namespace quendra {

Q_DECLARE_LOGGING_CATEGORY(lcAdvisor)

}  // namespace quendra
