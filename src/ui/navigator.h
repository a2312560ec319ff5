// The page stack of the application frame: full-window pages, pushed by route
// name through the frame's route generator; covered pages stay alive.
#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <any>
#include <functional>
#include <optional>

#include "route.h"

namespace quendra {

class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);

    // The frame's navigator (AppUtils::naviagatorState), or null.
    static Navigator* current();

    void setRouteGenerator(RouteGenerator generator) { generator_ = std::move(generator); }
    // Replaces the bottom page (the home screen).
    void setHome(QWidget* home);
    QWidget* home() const;

    // Resolves the name and pushes its page; false (stack unchanged) when the
    // generator yields no route.
    bool pushNamed(const QString& name, std::any arguments = {});
    void push(const PageRoute& route);
    // Removes the top page unless it is the home page.
    bool pop();
    bool canPop() const { return count() > 1; }
    int depth() const { return count(); }
    // Route names of the stack, bottom first (empty text for unnamed routes).
    QStringList routeNames() const;

signals:
    void stackChanged();

private:
    RouteGenerator generator_;
};

}  // namespace quendra
