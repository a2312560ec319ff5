// What the screens use besides their controllers: the preferences (theme,
// navigation style, card picture orientation, reachability), the pictures from
// the network and the route names to push. The application root owns them all;
// a screen keeps this handle and passes it to the parts it builds.
#pragma once

namespace quendra {

class AppUtils;
class NetworkImageService;
class RouteManager;

struct ScreenServices {
    AppUtils& preferences;
    NetworkImageService& images;
    RouteManager& routes;
};

}  // namespace quendra
