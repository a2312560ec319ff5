// The application's delegate: decides what happens when windows close.
#pragma once

#include <QObject>

namespace quendra::host {

class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    // Closing the last window quits the application.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
};

}  // namespace quendra::host
