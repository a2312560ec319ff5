// The library's entry point, run by the engine once the host's services are in.
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <optional>

#include "api_manager.h"
#include "app.h"
#include "app_services.h"
#include "app_utils.h"
#include "box_store.h"
#include "cache_manager.h"
#include "card_repository.h"
#include "default_observer.h"
#include "engine.h"
#include "logger_utils.h"
#include "merchant_category.h"
#include "my_card_repository.h"
#include "spending_export.h"
#include "start_failure.h"

namespace quendra {
namespace {

constexpr int kStoreFailureStatus = 3;

struct StartOptions {
    QString route;
    bool exitAfterFirstFrame = false;
};

StartOptions parseOptions(const QStringList& arguments) {
    StartOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--route") && i + 1 < arguments.size()) {
            options.route = arguments[++i];
        } else if (arg.startsWith(QLatin1String("--route="))) {
            options.route = arg.mid(int(qstrlen("--route=")));
        } else if (arg == QLatin1String("--exit-after-first-frame")) {
            options.exitAfterFirstFrame = true;
        }
    }
    return options;
}

// Quits right after the first frame of the window has been painted.
class FirstFrameExit : public QObject {
public:
    FirstFrameExit(QWidget* window, engine::Engine* engine) : QObject(window), engine_(engine) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, this, [this] { engine_->exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    engine::Engine* engine_;
    bool done_ = false;
};

// A store that cannot be opened ends the run; the user is told which one and
// what became of its file (the preferences box is never discarded).
void refuseToStart(engine::Engine* engine, const QString& text) {
    std::fprintf(stderr, "Quendra: %s\n", qPrintable(text));
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Quendra cannot start"), text,
                                QMessageBox::Ok, engine->view());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [engine] { engine->exit(kStoreFailureStatus); });
    box->open();
}

// `--export-spending YYYY-MM FILE`: the month's approvals written without a
// window; the run ends with the export's status and a one-line reason.
void exportSpending(engine::Engine* engine, const SpendingExport::Request& request) {
    auto exporter = std::make_shared<SpendingExport>(
        std::make_shared<MyCardRepository>(),
        std::make_shared<const MerchantCategoryTable>(MerchantCategoryTable::preferencesStore()));
    exporter->run(request).then(
        QCoreApplication::instance(), [engine, exporter](const SpendingExport::Result& result) {
            if (result.status != SpendingExport::kOk)
                std::fprintf(stderr, "Quendra: %s\n", qPrintable(result.message));
            engine->exit(result.status);
        });
}

}  // namespace
}  // namespace quendra

extern "C" Q_DECL_EXPORT int quendra_app_main(quendra::engine::Engine* engine) {
    using namespace quendra;
    AppServices::setEngine(engine);
    const StartOptions options = parseOptions(engine->arguments());
    // An export shows nothing: every refusal is a line on stderr and a status.
    std::optional<SpendingExport::Request> exportRequest;
    if (SpendingExport::isRequested(engine->arguments())) {
        QString reason;
        exportRequest = SpendingExport::parseArguments(engine->arguments(), &reason);
        if (!exportRequest) {
            std::fprintf(stderr, "Quendra: %s\n", qPrintable(reason));
            return SpendingExport::kBadArgument;
        }
    }

    auto paths = AppServices::get<engine::PathProviderService>();
    const QString documents = paths ? paths->documentsDirectory() : QString();
    if (documents.isEmpty() && exportRequest) {
        std::fprintf(stderr, "Quendra: the local store cannot be opened: no documents directory\n");
        return kStoreFailureStatus;
    }
    if (documents.isEmpty()) {
        refuseToStart(engine, QStringLiteral("The local store cannot be opened: there is no "
                                             "documents directory. Quendra will now close."));
        return 0;
    }
    BoxStore& store = BoxStore::instance();
    store.init(documents);
    QString opening = QStringLiteral("cache");
    try {
        store.openBox(opening, /*recreatable=*/true).result();
        CacheManager::shared().limitBox();
        opening = QStringLiteral("app");
        store.openBox(opening, /*recreatable=*/false).result();
    } catch (const BoxOpenError& error) {
        if (exportRequest) {
            std::fprintf(stderr, "Quendra: box \"%s\" cannot be opened: %s\n", qPrintable(opening),
                         error.what());
            return kStoreFailureStatus;
        }
        refuseToStart(engine, startFailureMessage(opening, documents, error));
        return 0;
    }

    AppUtils::shared();
    APIManager::shared().setOnlineCheck(
        [] { return AppUtils::shared().platformsUtils().isOnline(); });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { BoxStore::instance().closeAll(); });
    if (exportRequest) {
        exportSpending(engine, *exportRequest);
        return 0;
    }
    auto* app = new App(std::make_shared<CardRepository>(), std::make_shared<MyCardRepository>(),
                        QCoreApplication::instance());

    static DefaultObserver observer;
    BlocObserver::install(&observer);
    app->build(engine->view(), options.route);
    if (options.exitAfterFirstFrame) new FirstFrameExit(engine->view()->window(), engine);
    return 0;
}
