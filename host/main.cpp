// Quendra: opens the main window and hands it to the App library.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLoggingCategory>
#include <cstdio>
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

// Malformed arguments end the run with this status and one line on stderr.
constexpr int kBadArgumentsStatus = 2;

void addOptions(QCommandLineParser& parser) {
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
    parser.addOption({QStringLiteral("import-statement"),
                      QStringLiteral("Import a card statement (CSV, TSV, XLSX, ODS, XLS or an HTML "
                                     "table) into one of your cards and quit, without a window: "
                                     "--import-statement FILE --card CARD_ID. Exit status 0, or "
                                     "non-zero with the reason on stderr."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("which-card"),
                      QStringLiteral("Print your cards ranked for a payment at SHOP, one a line, "
                                     "and quit, without a window: --which-card 스타벅스 "
                                     "[--amount 15000]. Exit status 0, or non-zero with the "
                                     "reason on stderr."),
                      QStringLiteral("SHOP")});
    parser.addOption({QStringLiteral("amount"),
                      QStringLiteral("The payment's amount in won for --which-card (default: "
                                     "what you usually pay there)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("card"),
                      QStringLiteral("The catalogue id of the card a statement is imported into."),
                      QStringLiteral("CARD_ID")});
    parser.addOption({QStringLiteral("skip-unreadable"),
                      QStringLiteral("Import a statement's readable rows even when some rows "
                                     "cannot be read.")});
}

// Reads the options: --help and --version print their text and end the run
// with 0; malformed arguments end it with kBadArgumentsStatus. Returns
// whether the run goes on.
bool parseOptions(QCommandLineParser& parser, int* status) {
    addOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        QString reason = parser.errorText();
        reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "Quendra: %s\n", qPrintable(reason));
        *status = kBadArgumentsStatus;
        return false;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    return true;
}

// A command that opens no window prints its result or one reason line, and
// nothing else: the libraries' debug lines and Qt's own notes are off, unless
// QT_LOGGING_RULES asks for them.
void quietLogging() {
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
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

// An export or a statement import runs without a window, so without a display.
bool asksForExport(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--export-spending" || arg.startsWith("--export-spending=")) return true;
        if (arg == "--import-statement" || arg.startsWith("--import-statement=")) return true;
        if (arg == "--which-card" || arg.startsWith("--which-card=")) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    using quendra::engine::StartupTrace;
    StartupTrace::mark("host main entered");
    int status = 0;
    if (onlyAsksForText(argc, argv)) {
        quietLogging();
        QCoreApplication core(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        parseOptions(parser, &status);  // prints and exits, or refuses
        return status;
    }

    if (asksForExport(argc, argv)) {
        quietLogging();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        if (!parseOptions(parser, &status)) return status;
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
    if (!parseOptions(parser, &status)) return status;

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
