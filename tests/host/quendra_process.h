// Starts the real Quendra on the X display (Xvfb in CI) with its own data
// and config folders, and finds and drives its top-level windows through X11.
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace quendra::testing {

struct WindowInfo {
    QString id;
    QString title;
    QRect geometry;
    qint64 processId = 0;
};

QList<WindowInfo> topLevelWindows();
// A window whose title starts with the given text, of the given process when
// one is named (other programs may show windows on the same display).
std::optional<WindowInfo> waitForWindow(const QString& title, qint64 processId = 0);
// Waits until the window has the frame (the X server answers a move at once,
// the program's view of it follows its events).
bool waitForGeometry(const WindowInfo& window, const QRect& geometry);
void closeWindow(const WindowInfo& window);
void moveWindow(const WindowInfo& window, const QRect& geometry);
// The window's _NET_WM_STATE atoms by name.
QStringList windowStates(const WindowInfo& window);
// The X screen's frame.
QRect screenGeometry();
// The id of the top-level window that holds the keyboard focus ("0": none).
QString focusedWindowId();

class QuendraProcessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void start(const QStringList& arguments = {});
    // A window of the started program.
    std::optional<WindowInfo> waitForOwnWindow(const QString& title) const {
        return waitForWindow(title, process.processId());
    }
    QString boxPath(const char* name) const;
    // Where Quendra keeps the window's frame in the test's config folder.
    QString windowSettingsPath() const;

    QTemporaryDir dataDir;
    // Each test has its own: a frame saved by one run never leaks into another.
    QTemporaryDir configDir;
    QProcess process;
};

}  // namespace quendra::testing
