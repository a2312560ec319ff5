// The notices about the user's cards on the desktop: a tray icon (where the
// desktop has a tray) whose messages tell what CardNoticeWatcher finds, and
// the settings section that turns them on or off and sets the amount and days.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "card_notices.h"

class QSystemTrayIcon;
class QWidget;

namespace quendra {

class SettingsSection;

class CardNoticeTray : public QObject {
    Q_OBJECT
public:
    // window: in front, nothing is told; a click on a message brings it up
    // and runs openAdvice.
    CardNoticeTray(CardNoticeStore store, CardNoticeWatcher::Hooks hooks, QWidget* window,
                   std::function<void()> openAdvice, QObject* parent = nullptr);

    // Whether the desktop has a tray to show the notices in.
    bool isShowing() const { return tray_ != nullptr; }
    CardNoticeWatcher* watcher() const { return watcher_; }
    // Checks now and then; nothing without a tray.
    void start();

private:
    QPointer<QWidget> window_;
    QSystemTrayIcon* tray_ = nullptr;
    CardNoticeWatcher* watcher_;
};

// The settings section of the notices: the switch, the amount and the days.
SettingsSection* buildCardNoticeSection(CardNoticeStore store, const QColor& active);

}  // namespace quendra
