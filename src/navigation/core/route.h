// What a pushed route is made of; shared by the navigator and the route manager
// without either needing the other's widgets.
#pragma once

#include <QString>
#include <any>
#include <functional>
#include <optional>

class QWidget;

namespace quendra {

// A pushed route's name (may be absent) and its one argument.
struct RouteSettings {
    std::optional<QString> name;
    std::any arguments;
};

// A page route: its name and how to build its page when it is shown.
struct PageRoute {
    std::optional<QString> name;
    std::function<QWidget*()> buildPage;
};

using RouteGenerator = std::function<std::optional<PageRoute>(const RouteSettings&)>;

}  // namespace quendra
