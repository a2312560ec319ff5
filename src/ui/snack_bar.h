// Snack bars of a window: short messages at the bottom, shown one after
// another, each for a few seconds.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace quendra {

class SnackBar : public QWidget {
    Q_OBJECT
public:
    explicit SnackBar(const QString& message, QWidget* parent = nullptr);
    QString message() const { return label_->text(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

// The messenger of one window; made on first use and kept with the window.
class SnackBarMessenger : public QObject {
    Q_OBJECT
public:
    static SnackBarMessenger* of(QWidget* window);

    // Queues the message; it shows once those before it are gone.
    void showSnackBar(const QString& message);
    SnackBar* current() const { return current_; }
    int queuedCount() const { return int(queue_.size()); }
    const QStringList& queued() const { return queue_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBarMessenger(QWidget* window);
    void showNext();
    void place();

    QWidget* window_;
    QPointer<SnackBar> current_;
    QStringList queue_;
    QTimer timer_;
};

}  // namespace quendra
