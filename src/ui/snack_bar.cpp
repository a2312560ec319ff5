/*
 * Shows short messages as bars along the bottom of a window, one at a time. SnackBarMessenger::of
 * gives each window a single messenger, found again by its object name. The messenger queues
 * messages, shows the first as a SnackBar child of the window, and starts a single-shot timer.
 * When the timer fires, the bar is deleted and the next message is shown. place() sets the bar's
 * geometry when it is shown and again on every resize of the window, which the messenger sees
 * through an event filter.
 */
#include "snack_bar.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace {
// of() looks for a direct child with this object name, so a window never gets a second messenger.
constexpr char kMessengerName[] = "SnackBarMessenger";
}

SnackBar::SnackBar(const QString& message, QWidget* parent)
    : QWidget(parent),
      label_(makeLabel(message, style::kSnackBarFontSize, style::kWeightRegular,
                       style::kSnackBarText)) {
    setObjectName(QStringLiteral("SnackBar"));
    // Wrapping lets heightForWidth in place() grow the bar for a long message.
    label_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(style::kSnackBarHorizontalPadding, style::kSnackBarVerticalPadding,
                               style::kSnackBarHorizontalPadding, style::kSnackBarVerticalPadding);
    layout->addWidget(label_);
    setMinimumHeight(style::kSnackBarMinHeight);
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole bar is filled and the label draws over it.
    painter.fillRect(rect(), QColor::fromRgba(style::kSnackBarBackground));
}

SnackBarMessenger* SnackBarMessenger::of(QWidget* window) {
    if (!window) return nullptr;
    // The new messenger is parented to the window, so it lives and dies with it.
    if (auto* found = window->findChild<SnackBarMessenger*>(QLatin1String(kMessengerName),
                                                            Qt::FindDirectChildrenOnly)) {
        return found;
    }
    return new SnackBarMessenger(window);
}

SnackBarMessenger::SnackBarMessenger(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kMessengerName));
    timer_.setSingleShot(true);
    timer_.setInterval(style::kSnackBarDisplayMs);
    // current_ is a QPointer, so a bar deleted elsewhere reads as null here. Clearing it before
    // showNext lets an empty queue leave the messenger idle.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (current_) current_->deleteLater();
        current_ = nullptr;
        showNext();
    });
    window_->installEventFilter(this);
}

void SnackBarMessenger::showSnackBar(const QString& message) {
    queue_ << message;
    // With a bar up, the message waits for the timer chain. Three calls in a row show at 0, 4000
    // and 8000 ms.
    if (!current_) showNext();
}

void SnackBarMessenger::showNext() {
    if (queue_.isEmpty()) return;
    current_ = new SnackBar(queue_.takeFirst(), window_);
    place();
    current_->show();
    current_->raise();
    timer_.start();
}

void SnackBarMessenger::place() {
    if (!current_) return;
    // Above the bottom navigation bar when the window shows one.
    int bottom = window_->height();
    for (auto* bar : window_->findChildren<QWidget*>(QStringLiteral("BottomNavigationBar"))) {
        if (bar->isVisible()) {
            // The bar's bottom edge is the top of the highest visible bar, in window coordinates.
            // For example, with a window height of 800 and a bar at y 744, bottom is 744, and a
            // 48-high snack bar goes at y 696.
            bottom = qMin(bottom, bar->mapTo(window_, QPoint(0, 0)).y());
        }
    }
    const int width = window_->width();
    // When the layout gives no height for the width, the minimum height stands.
    const int height = qMax(current_->minimumHeight(), current_->heightForWidth(width));
    current_->setGeometry(0, bottom - height, width, height);
}

bool SnackBarMessenger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) place();
    // The base result is returned, so the resize still reaches the window.
    return QObject::eventFilter(watched, event);
}

}  // namespace quendra
