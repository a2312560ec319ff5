// The main window, loaded from its interface file (main_window.ui); its
// frame is remembered between runs.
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Installs the engine view and registers the platform services.
    void awakeFromNib();
    // The frame of the last run, on a screen that is there now.
    void restoreFrame();
    void saveFrame() const;

    QStringList appArguments_;
    EngineViewController* viewController_ = nullptr;
};

}  // namespace quendra::host
