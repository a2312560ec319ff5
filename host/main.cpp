// Quendra: opens the main window and hands it to the App library.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <memory>

#include "app_delegate.h"
#include "deployment_defaults.h"
#include "engine_view_controller.h"
#include "main_window.h"
#include "register_generated_plugins.h"
#include "startup_trace.h"

namespace {

void describeApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Quendra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDRA_VERSION_TEXT));
}

void parseOptions(QCommandLineParser& parser, const QCoreApplication& application) {
    parser.setApplicationDescription(
        QStringLiteral("카드정보 '퀜드라' — card information for Korean credit- and check-card "
                       "users."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("route"),
                      QStringLiteral("Open this route first, e.g. /settings or /card/detail/<id>."),
                      QStringLiteral("path")});
    parser.addOption({QStringLiteral("exit-after-first-frame"),
                      QStringLiteral("Quit as soon as the first frame of the home tab's page is "
                                     "painted (diagnostics).")});
    parser.addOption({QStringLiteral("export-spending"),
                      QStringLiteral("Save the month's card approvals to FILE as CSV (UTF-8) and "
                                     "quit, without a window: --export-spending 2026-09 FILE. "
                                     "Exit status 0, or non-zero with the reason on stderr."),
                      QStringLiteral("YYYY-MM")});
    parser.process(application);
}

// --help and --version answer without opening a display.
bool onlyAsksForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "--version" ||
            arg == "-v" || arg == "-?") {
            return true;
        }
    }
    return false;
}

// An export runs without a window, so without a display.
bool asksForExport(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--export-spending" || arg.startsWith("--export-spending=")) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    using quendra::engine::StartupTrace;
    StartupTrace::mark("host main entered");
    if (onlyAsksForText(argc, argv)) {
        QCoreApplication core(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        parseOptions(parser, core);  // prints and exits
        return 0;
    }

    if (asksForExport(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        parseOptions(parser, application);
        // The engine without the main window: App runs the export and ends the run.
        quendra::host::EngineViewController engine(QApplication::arguments().mid(1));
        quendra::host::RegisterGeneratedPlugins(&engine);
        engine.run();
        return QApplication::exec();
    }

    QApplication application(argc, argv);
    StartupTrace::mark("QApplication made");
    describeApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("카드정보 '퀜드라'"));
    QApplication::setDesktopFileName(QStringLiteral("quendra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/host/quendra.svg")));
    QCommandLineParser parser;
    parseOptions(parser, application);

    quendra::host::AppDelegate delegate;
    quendra::host::MainWindow window(QApplication::arguments().mid(1));
    StartupTrace::mark("main window made, services registered");
    window.show();
    // A window manager activates a new window by itself; without one (a bare X
    // display) nothing would, and no focus ring would ever be drawn.
    window.activateWindow();
    StartupTrace::mark("window shown");
    return QApplication::exec();
}
