// The theme and preferences the catalogue screens read; outside a running
// application (no preference box open yet) the defaults apply.
#pragma once

#include <QString>

#include "app_utils.h"
#include "box_store.h"
#include "theme.h"

namespace quendra {

inline bool catalogPreferencesAvailable() {
    return BoxStore::instance().box(QStringLiteral("app")) != nullptr;
}

inline ThemeData catalogTheme() {
    return catalogPreferencesAvailable() ? AppUtils::shared().getThemeData() : themeColoursFor(0);
}

// True while unset, as the preference reads.
inline bool catalogUsesPortraitCardImage() {
    return catalogPreferencesAvailable() ? AppUtils::shared().getUsePortraitCardImage() : true;
}

inline bool catalogUsesBottomNavigationBar() {
    return catalogPreferencesAvailable() ? AppUtils::shared().getUseBottomNavigationBar() : true;
}

}  // namespace quendra
