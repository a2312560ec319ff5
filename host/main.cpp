// Quendra: opens the main window and hands it to the App library.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include "app_delegate.h"
#include "deployment_defaults.h"
#include "main_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendra"));
    QApplication::setApplicationDisplayName(QStringLiteral("카드정보 '퀜드라'"));
    QApplication::setApplicationVersion(QStringLiteral(QUENDRA_VERSION_TEXT));
    QApplication::setDesktopFileName(QStringLiteral("quendra"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/host/quendra.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Card information for Korean credit- and check-card users."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("route"),
                      QStringLiteral("Open this route first, e.g. /settings or /card/detail/<id>."),
                      QStringLiteral("path")});
    parser.addOption({QStringLiteral("exit-after-first-frame"),
                      QStringLiteral("Quit as soon as the first frame is painted (diagnostics).")});
    parser.process(application);

    quendra::host::AppDelegate delegate;
    quendra::host::MainWindow window(QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}
