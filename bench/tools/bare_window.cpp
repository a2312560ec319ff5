// The baseline for the start-up benchmark: a bare Qt window that quits right
// after its first frame is painted, as `Quendra --exit-after-first-frame` does.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace {
class BareWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override {
        QMainWindow::paintEvent(event);
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

private:
    bool painted_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(800, 720);
    window.show();
    return QApplication::exec();
}
