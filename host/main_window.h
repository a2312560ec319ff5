// The main window, loaded from its interface file (main_window.ui).
#pragma once

#include <QMainWindow>
#include <QStringList>

namespace quendra::host {

class EngineViewController;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QStringList appArguments, QWidget* parent = nullptr);
    EngineViewController* engineViewController() const { return viewController_; }

private:
    // Installs the engine view and registers the platform services.
    void awakeFromNib();

    QStringList appArguments_;
    EngineViewController* viewController_ = nullptr;
};

}  // namespace quendra::host
