/*
 * Hosts the engine view that the App library is handed. Plug-ins ask for registrars, each of which
 * collects that plug-in's services; `registrars_` keeps them in creation order, so `pluginNames`
 * and `forEachService` report plug-ins and services in registration order. `run` defers loading
 * App to the event loop, then calls its entry point with this controller. A missing library or
 * entry point, or a non-zero status from the entry, ends the application through `exit`, which is
 * itself deferred.
 */
#include "engine_view_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "startup_trace.h"

namespace quendra::host {
namespace {

// App sits next to the executable in a build folder and in the library
// folder of the prefix once installed.
QString appLibraryPath() {
    // The library file beside the executable wins. Otherwise the install-relative path is
    // returned, even if nothing is there, so a missing file only shows up when `resolve` fails.
    const QDir here(QCoreApplication::applicationDirPath());
    const QString beside = here.filePath(QStringLiteral(QUENDRA_APP_LIBRARY_FILE));
    if (QFileInfo::exists(beside)) return beside;
    return QDir::cleanPath(here.filePath(
        QStringLiteral(QUENDRA_APP_LIBRARY_INSTALL_DIR "/" QUENDRA_APP_LIBRARY_FILE)));
}

}  // namespace

class EngineViewController::Registrar : public engine::PluginRegistrar {
public:
    explicit Registrar(QString name) : name(std::move(name)) {}
    // Services are kept in the order added and shared with whoever passed them in.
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
    // Each call makes a new registrar, even for a name already registered, so a name can appear
    // twice in `pluginNames`.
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
    // Posted rather than called directly, so the exit lands while the event loop runs;
    // `QCoreApplication::exit` does nothing before `exec` starts.
    QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
}

void EngineViewController::run() {
    // The engine shows nothing without App.
    library_.setFileName(appLibraryPath());
    // Deferred, so App is loaded only once `exec` is running the loop.
    QTimer::singleShot(0, this, [this] {
        engine::StartupTrace::mark("event loop running, loading App");
        // `resolve` loads the library on demand and yields null when either the file or the symbol
        // cannot be found.
        auto entry = reinterpret_cast<QuendraAppMain>(library_.resolve(QUENDRA_APP_ENTRY_POINT));
        engine::StartupTrace::mark("App loaded");
        if (!entry) {
            std::fprintf(stderr, "Quendra: cannot load the application library: %s\n",
                         qPrintable(library_.errorString()));
            exit(1);
            return;
        }
        const int status = entry(this);
        // A zero status leaves the application running, with App in charge of what happens next.
        if (status != 0) exit(status);
    });
}

}  // namespace quendra::host
