// What the host program and the App library share: the engine handle, the
// plug-in registry and the platform service interfaces. Nothing else crosses.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace quendra::engine {

// Base of every platform service the host registers.
class Service {
public:
    virtual ~Service() = default;
};

// Hands one plug-in's services to the engine.
class PluginRegistrar {
public:
    virtual ~PluginRegistrar() = default;
    virtual void addService(std::shared_ptr<Service> service) = 0;
};

class PluginRegistry {
public:
    virtual ~PluginRegistry() = default;
    // A registrar for the plug-in whose class name is given.
    virtual PluginRegistrar* registrarForPlugin(const QString& pluginClassName) = 0;
};

// The engine as App sees it.
class Engine {
public:
    virtual ~Engine() = default;
    // The view App draws into; App installs its root widget here.
    virtual QWidget* view() = 0;
    // Command-line arguments after the program name.
    virtual QStringList arguments() const = 0;
    // The first registered service of type T, or null.
    template <typename T>
    std::shared_ptr<T> service() const {
        std::shared_ptr<T> found;
        forEachService([&found](const std::shared_ptr<Service>& s) {
            if (!found) found = std::dynamic_pointer_cast<T>(s);
        });
        return found;
    }
    // Plug-in class names in registration order.
    virtual QStringList pluginNames() const = 0;
    // Asks the host to end the run with this exit status.
    virtual void exit(int status) = 0;

protected:
    virtual void forEachService(
        const std::function<void(const std::shared_ptr<Service>&)>& visit) const = 0;
};

}  // namespace quendra::engine

// App's exported entry point; the host resolves it by this name.
#define QUENDRA_APP_ENTRY_POINT "quendra_app_main"
using QuendraAppMain = int (*)(quendra::engine::Engine*);
