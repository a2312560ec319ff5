// The debug-log category of the my-card core library (see logger_utils.h).
#pragma once

#include <QLoggingCategory>

namespace quendra {

Q_DECLARE_LOGGING_CATEGORY(lcMyCard)

}  // namespace quendra
