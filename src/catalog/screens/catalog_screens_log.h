// The debug-log category of the catalogue screens (see logger_utils.h).
#pragma once

#include <QLoggingCategory>

namespace quendra {

Q_DECLARE_LOGGING_CATEGORY(lcCatalogScreens)

}  // namespace quendra
