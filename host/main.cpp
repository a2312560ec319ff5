// Quendra: opens the main window and hands it to the App library.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <memory>

#include "app_delegate.h"
#include "deployment_defaults.h"
#include "main_window.h"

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
                      QStringLiteral("Quit as soon as the first frame is painted (diagnostics).")});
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

}  // namespace

int main(int argc, char* argv[]) {
    if (onlyAsksForText(argc, argv)) {
        QCoreApplication core(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        parseOptions(parser, core);  // prints and exits
        return 0;
    }

    QApplication application(argc, argv);
    describeApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("카드정보 '퀜드라'"));
    QApplication::setDesktopFileName(QStringLiteral("quendra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/host/quendra.svg")));
    QCommandLineParser parser;
    parseOptions(parser, application);

    quendra::host::AppDelegate delegate;
    quendra::host::MainWindow window(QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}
