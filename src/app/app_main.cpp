// The library's entry point, run by the engine once the host's services are in.
#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <optional>

#include "advisor_conversions.h"
#include "app.h"
#include "app_utils.h"
#include "box_store.h"
#include "default_observer.h"
#include "engine.h"
#include "logger_utils.h"
#include "merchant_category.h"
#include "my_card_repository.h"
#include "qt_translations.h"
#include "spending_export.h"
#include "start_failure.h"
#include "startup_trace.h"
#include "statement_import_command.h"
#include "which_card_command.h"
#include "which_card_source.h"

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
void exportSpending(engine::Engine* engine, App& app, const SpendingExport::Request& request) {
    auto exporter = std::make_shared<SpendingExport>(
        app.myCardRepository(), std::make_shared<const MerchantCategoryTable>(
                                    MerchantCategoryTable::preferencesStore(app.preferences())));
    exporter->run(request).then(
        QCoreApplication::instance(), [engine, exporter](const SpendingExport::Result& result) {
            if (result.status != SpendingExport::kOk)
                std::fprintf(stderr, "Quendra: %s\n", qPrintable(result.message));
            engine->exit(result.status);
        });
}

// `--import-statement FILE --card CARD_ID`: a statement imported into one of
// the user's cards without a window; the summary goes to stdout, a refusal
// to stderr, and the run ends with the status.
void importStatement(engine::Engine* engine, App& app, const QString& documents,
                     const StatementImportCommand::Request& request) {
    auto command = std::make_shared<StatementImportCommand>(app.repository(), documents);
    command->run(request).then(
        QCoreApplication::instance(),
        [engine, command](const StatementImportCommand::Result& result) {
            std::fprintf(result.status == StatementImportCommand::kOk ? stdout : stderr,
                         "Quendra: %s\n", qPrintable(result.message));
            engine->exit(result.status);
        });
}

// `--which-card SHOP [--amount N]`: the ranked cards on stdout, one a line;
// a refusal on stderr; the run ends with the status.
void whichCard(engine::Engine* engine, App& app, const WhichCardCommand::Request& request) {
    auto source = std::make_shared<WhichCardSource>(app.myCardRepository(), app.repository());
    auto categories = std::make_shared<const MerchantCategoryTable>(
        MerchantCategoryTable::preferencesStore(app.preferences()));
    auto command = std::make_shared<WhichCardCommand>(
        [source] { return source->load(); },
        [categories](const QString& merchant) { return categories->classOf(merchant); },
        AdvisorConversionSettings(app.store()).read());
    command->run(request).then(QCoreApplication::instance(),
                               [engine, command, source](const WhichCardCommand::Result& result) {
                                   if (result.status == WhichCardCommand::kOk) {
                                       for (const QString& line : result.lines)
                                           std::fprintf(stdout, "%s\n", qPrintable(line));
                                       std::fflush(stdout);
                                   } else {
                                       std::fprintf(stderr, "Quendra: %s\n",
                                                    qPrintable(result.message));
                                   }
                                   engine->exit(result.status);
                               });
}

}  // namespace
}  // namespace quendra

extern "C" Q_DECL_EXPORT int quendra_app_main(quendra::engine::Engine* engine) {
    using namespace quendra;
    engine::StartupTrace::mark("App entry point");
    // Before any dialog: Qt's own buttons and choosers speak Korean too. Without
    // the catalogue they stay English, which is no reason to refuse to start.
    installQtKoreanTranslations(*QCoreApplication::instance());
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
    std::optional<StatementImportCommand::Request> importRequest;
    if (StatementImportCommand::isRequested(engine->arguments())) {
        QString reason;
        importRequest = StatementImportCommand::parseArguments(engine->arguments(), &reason);
        if (!importRequest) {
            std::fprintf(stderr, "Quendra: %s\n", qPrintable(reason));
            return StatementImportCommand::kBadArgument;
        }
    }
    std::optional<WhichCardCommand::Request> whichCardRequest;
    if (WhichCardCommand::isRequested(engine->arguments())) {
        QString reason;
        whichCardRequest = WhichCardCommand::parseArguments(engine->arguments(), &reason);
        if (!whichCardRequest) {
            std::fprintf(stderr, "Quendra: %s\n", qPrintable(reason));
            return WhichCardCommand::kBadArgument;
        }
    }
    const bool windowless = exportRequest || importRequest || whichCardRequest;

    // The services live as long as the application object.
    auto* app = new App(engine, DeploymentSettings::current(), QCoreApplication::instance());
    engine::StartupTrace::mark("services made");
    auto paths = app->services().get<engine::PathProviderService>();
    const QString documents = paths ? paths->documentsDirectory() : QString();
    if (documents.isEmpty() && windowless) {
        std::fprintf(stderr, "Quendra: the local store cannot be opened: no documents directory\n");
        return kStoreFailureStatus;
    }
    if (documents.isEmpty()) {
        refuseToStart(engine, QStringLiteral("The local store cannot be opened: there is no "
                                             "documents directory. Quendra will now close."));
        return 0;
    }
    QString opening;
    try {
        app->openStore(documents, &opening,
                       exportRequest || whichCardRequest ? AppUtils::RunKind::Command
                                                         : AppUtils::RunKind::Window);
        engine::StartupTrace::mark("boxes opened, preferences made");
    } catch (const BoxOpenError& error) {
        if (windowless) {
            std::fprintf(stderr, "Quendra: box \"%s\" cannot be opened: %s\n", qPrintable(opening),
                         error.what());
            return kStoreFailureStatus;
        }
        refuseToStart(engine, startFailureMessage(opening, documents, error));
        return 0;
    }

    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, app,
                     [app] { app->store().closeAll(); });
    if (exportRequest) {
        exportSpending(engine, *app, *exportRequest);
        return 0;
    }
    if (importRequest) {
        importStatement(engine, *app, documents, *importRequest);
        return 0;
    }
    if (whichCardRequest) {
        whichCard(engine, *app, *whichCardRequest);
        return 0;
    }

    static DefaultObserver observer;
    BlocObserver::install(&observer);
    app->build(engine->view(), options.route);
    engine::StartupTrace::mark("root built");
    if (options.exitAfterFirstFrame) {
        // The run ends at the first frame: what would follow it is not started.
        FirstFrameWatch* watch = app->firstFrame();
        QObject::disconnect(watch, &FirstFrameWatch::done, app, nullptr);
        QObject::connect(watch, &FirstFrameWatch::done, app, [engine, watch] {
            if (watch->framePainted()) return engine->exit(0);
            std::fprintf(stderr, "Quendra: no frame was painted within %d ms\n",
                         FirstFrameWatch::kLatestMs);
            engine->exit(1);
        });
    }
    return 0;
}
