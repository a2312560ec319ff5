#include "engine_view_controller.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace quendra::host {

class EngineViewController::Registrar : public engine::PluginRegistrar {
public:
    explicit Registrar(QString name) : name(std::move(name)) {}
    void addService(std::shared_ptr<engine::Service> service) override {
        services.push_back(std::move(service));
    }
    QString name;
    std::vector<std::shared_ptr<engine::Service>> services;
};

EngineViewController::EngineViewController(QStringList arguments, QWidget* parent)
    : QWidget(parent), arguments_(std::move(arguments)) {
    setObjectName(QStringLiteral("EngineView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

EngineViewController::~EngineViewController() = default;

engine::PluginRegistrar* EngineViewController::registrarForPlugin(const QString& name) {
    registrars_.push_back(std::make_unique<Registrar>(name));
    return registrars_.back().get();
}

QStringList EngineViewController::pluginNames() const {
    QStringList names;
    for (const auto& r : registrars_) names << r->name;
    return names;
}

void EngineViewController::forEachService(
    const std::function<void(const std::shared_ptr<engine::Service>&)>& visit) const {
    for (const auto& r : registrars_) {
        for (const auto& s : r->services) visit(s);
    }
}

void EngineViewController::exit(int status) {
    QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
}

void EngineViewController::run() {
    // App lives next to the executable; the engine shows nothing without it.
    library_.setFileName(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/lib" QUENDRA_APP_LIBRARY_NAME));
    QTimer::singleShot(0, this, [this] {
        auto entry = reinterpret_cast<QuendraAppMain>(library_.resolve(QUENDRA_APP_ENTRY_POINT));
        if (!entry) {
            std::fprintf(stderr, "Quendra: cannot load the application library: %s\n",
                         qPrintable(library_.errorString()));
            exit(1);
            return;
        }
        const int status = entry(this);
        if (status != 0) exit(status);
    });
}

}  // namespace quendra::host
