// The debug-log category of the own-card core library (see logger_utils.h).
#pragma once

#include <QLoggingCategory>

namespace quendra {

Q_DECLARE_LOGGING_CATEGORY(lcOwnCard)

}  // namespace quendra
