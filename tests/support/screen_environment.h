// What screens are handed, for widget tests: preferences on boxes in a
// temporary folder with the theme colours installed, a picture service whose
// disk cache is in that folder, and the route names.
#pragma once

#include <QDir>

#include "network_image_service.h"
#include "route_manager.h"
#include "screen_services.h"
#include "support/test_support.h"
#include "theme.h"

namespace quendra::testing {

class ScreenEnvironment : public StoreEnvironment {
public:
    ScreenEnvironment() { installThemeColours(preferences()); }

    ScreenServices screens() { return ScreenServices{preferences(), images, routes}; }

    NetworkImageService images{QDir(dir.path()).filePath(QStringLiteral("images"))};
    RouteManager routes;
};

}  // namespace quendra::testing
