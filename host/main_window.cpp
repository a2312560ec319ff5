#include "main_window.h"

#include "engine_view_controller.h"
#include "register_generated_plugins.h"
#include "ui_main_window.h"

namespace quendra::host {

MainWindow::MainWindow(QStringList appArguments, QWidget* parent)
    : QMainWindow(parent), appArguments_(std::move(appArguments)) {
    Ui::MainWindow ui;
    ui.setupUi(this);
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
