/*
 * Applies the delegate's answer on closing the last window to the application at construction.
 */
#include "app_delegate.h"

#include <QGuiApplication>

namespace quendra::host {

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
    QGuiApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}

}  // namespace quendra::host
