#include "main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "engine_view_controller.h"
#include "register_generated_plugins.h"
#include "ui_main_window.h"
#include "window_frame_settings.h"
#include "window_placement.h"

namespace quendra::host {
namespace {
// uic applies only the size of a top-level's geometry; the origin in
// main_window.ui is this one.
constexpr QPoint kInterfaceOrigin(335, 240);
}  // namespace

MainWindow::MainWindow(QStringList appArguments, QWidget* parent)
    : QMainWindow(parent), appArguments_(std::move(appArguments)) {
    Ui::MainWindow ui;
    ui.setupUi(this);
    move(kInterfaceOrigin);
    awakeFromNib();
    restoreFrame();
    // Quitting without closing the window (a key, the App) saves it too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::saveFrame);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    saveFrame();
    QMainWindow::closeEvent(event);
}

void MainWindow::restoreFrame() {
    const auto saved = WindowFrameSettings::load();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!saved || !primary) return;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    setGeometry(placeOnScreens(saved->normal, screens, primary->availableGeometry()));
    if (saved->maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::saveFrame() const {
    const bool maximized = isMaximized();
    // Maximised or full-screen, the frame to come back to is the normal one.
    QRect normal = maximized || isFullScreen() ? normalGeometry() : geometry();
    if (!normal.isValid()) normal = geometry();
    WindowFrameSettings::save({normal, maximized});
}

void MainWindow::awakeFromNib() {
    viewController_ = new EngineViewController(appArguments_);
    // The interface file decides the frame, not the engine view's preferred size.
    const QRect frame = geometry();
    delete centralWidget();
    setCentralWidget(viewController_);
    setGeometry(frame);
    RegisterGeneratedPlugins(viewController_);
    viewController_->run();
}

}  // namespace quendra::host
