#include "main_window.h"

#include "engine_view_controller.h"
#include "register_generated_plugins.h"
#include "ui_main_window.h"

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
