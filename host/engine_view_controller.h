// The engine's view: a plug-in registry and the Engine handle App receives.
// It loads App at run time and runs its entry point once the services are in.
#pragma once

#include <QLibrary>
#include <QWidget>
#include <vector>

#include "engine.h"

namespace quendra::host {

class EngineViewController : public QWidget, public engine::PluginRegistry, public engine::Engine {
    Q_OBJECT
public:
    explicit EngineViewController(QStringList arguments, QWidget* parent = nullptr);
    ~EngineViewController() override;

    engine::PluginRegistrar* registrarForPlugin(const QString& pluginClassName) override;

    QWidget* view() override { return this; }
    QStringList arguments() const override { return arguments_; }
    QStringList pluginNames() const override;
    void exit(int status) override;

    // Loads App and calls its entry point on the event loop.
    void run();

protected:
    void forEachService(
        const std::function<void(const std::shared_ptr<engine::Service>&)>& visit) const override;

private:
    class Registrar;
    QStringList arguments_;
    std::vector<std::unique_ptr<Registrar>> registrars_;
    QLibrary library_;
};

}  // namespace quendra::host
