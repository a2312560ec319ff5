// The main window's frame between runs, with the real program on the X display.
#include <QDir>
#include <QFile>
#include <QSettings>

#include "host/quendra_process.h"
#include "support/printers.h"

namespace {

using namespace quendra::testing;

// The main window's title. waitForOwnWindow matches it as a prefix among the started process's
// windows.
const QString kTitle = QString::fromUtf8("카드정보 '퀜드라'");
// The frame the window gets on a run with no saved settings. It is also expected whenever saved
// settings cannot be used.
const QRect kFirstStartFrame(335, 240, 800, 720);

class WindowFrame : public QuendraProcessTest {
protected:
    // Opens the window, lets the test do something with it, closes it.
    void runOnce(const std::function<void(const WindowInfo&)>& withWindow) {
        // A fatal assertion here ends only runOnce. The test continues after it returns.
        ASSERT_NO_FATAL_FAILURE(start());
        const auto window = waitForOwnWindow(kTitle);
        ASSERT_TRUE(window.has_value()) << process.readAllStandardError().toStdString();
        withWindow(*window);
        // Closing the window must end the process on its own: it is given 15 seconds and must exit
        // with code 0.
        closeWindow(*window);
        ASSERT_TRUE(process.waitForFinished(15000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    void writeSettings(const QByteArray& text) {
        // configDir is a fresh temporary folder for each test, so the folder that holds the
        // settings file may not exist yet.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(windowSettingsPath()).path()));
        QFile file(windowSettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QVariant saved(const char* key) const {
        // A new QSettings reads the file as the ended process left it on disk. Keys live under the
        // MainWindow group.
        return QSettings(windowSettingsPath(), QSettings::IniFormat)
            .value(QStringLiteral("MainWindow/") + key);
    }
    // A missing key reads as 0, so no saved frame at all compares as QRect(0, 0, 0, 0).
    QRect savedFrame() const {
        return QRect(saved("x").toInt(), saved("y").toInt(), saved("width").toInt(),
                     saved("height").toInt());
    }
};

TEST_F(WindowFrame, AMovedAndResizedWindowOpensWhereItWasLeft) {
    const QRect moved(120, 90, 900, 600);
    runOnce([&](const WindowInfo& window) {
        EXPECT_EQ(window.geometry, kFirstStartFrame);
        // The move is sent through X, and the wait lasts until the program's own view of the
        // window matches. Closing earlier could save the old frame.
        moveWindow(window, moved);
        EXPECT_TRUE(waitForGeometry(window, moved));
    });
    EXPECT_EQ(savedFrame(), moved);
    // The flag is written as the text "false", and the test compares it as text.
    EXPECT_EQ(saved("maximized").toString(), "false");

    // The second run starts with the same config folder, so it must read back the frame the first
    // run saved.
    runOnce([&](const WindowInfo& window) { EXPECT_EQ(window.geometry, moved); });
}

TEST_F(WindowFrame, QuittingWithoutClosingTheWindowSavesItsFrame) {
    // With this argument the program quits by itself after its first frame, without the window
    // being closed.
    ASSERT_NO_FATAL_FAILURE(start({QStringLiteral("--exit-after-first-frame")}));
    // The process may already have ended. waitForFinished is only called when it is still running.
    ASSERT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(savedFrame(), kFirstStartFrame);
}

TEST_F(WindowFrame, AFrameOffEveryScreenOpensCentredOnThePrimaryScreen) {
    // Saved on a second screen that is gone now.
    writeSettings("[MainWindow]\nx=5000\ny=5000\nwidth=700\nheight=500\nmaximized=false\n");
    const QRect screen = screenGeometry();
    ASSERT_TRUE(screen.isValid());
    // Centred on the screen at the saved size: on a 1280×1024 screen this is (290, 262, 700, 500).
    const QRect expected((screen.width() - 700) / 2, (screen.height() - 500) / 2, 700, 500);
    runOnce([&](const WindowInfo& window) { EXPECT_EQ(window.geometry, expected); });
    // The corrected frame replaces the unusable one in the file.
    EXPECT_EQ(savedFrame(), expected);
}

TEST_F(WindowFrame, AFrameLargerThanTheScreenIsShrunkToIt) {
    const QRect screen = screenGeometry();
    ASSERT_TRUE(screen.isValid());
    // The saved frame is twice the screen's width and 400 pixels taller than the screen.
    writeSettings(QStringLiteral("[MainWindow]\nx=40\ny=30\nwidth=%1\nheight=%2\n")
                      .arg(screen.width() * 2)
                      .arg(screen.height() + 400)
                      .toUtf8());
    runOnce([&](const WindowInfo& window) {
        // Both sides are cut to the screen, and the origin moves from (40, 30) to (0, 0) so that
        // all of the window fits.
        EXPECT_EQ(window.geometry, QRect(0, 0, screen.width(), screen.height()));
    });
}

TEST_F(WindowFrame, AMaximisedWindowOpensMaximisedAndKeepsItsNormalFrame) {
    const QRect normal(100, 110, 640, 480);
    // Saved maximised, with the frame it had before it was maximised.
    writeSettings("[MainWindow]\nx=100\ny=110\nwidth=640\nheight=480\nmaximized=true\n");
    runOnce([&](const WindowInfo& window) {
        // Without a window manager nobody resizes it: the request is what shows.
        const QStringList states = windowStates(window);
        // Both state atoms must be present: maximising in only one direction would fail.
        EXPECT_TRUE(states.contains("_NET_WM_STATE_MAXIMIZED_VERT"))
            << states.join(' ').toStdString();
        EXPECT_TRUE(states.contains("_NET_WM_STATE_MAXIMIZED_HORZ"))
            << states.join(' ').toStdString();
    });
    EXPECT_EQ(saved("maximized").toString(), "true");
    // The normal frame is saved, not the maximised one, so the window can be restored to it.
    EXPECT_EQ(savedFrame(), normal);
}

// Damaged settings open the first-start frame and are replaced on close.
TEST_F(WindowFrame, AnUnreadableFrameOpensTheFirstStartFrame) {
    // The cases are raw bytes, an x that is not a number, zero width, negative height, an x
    // outside int range, and a missing height.
    const QList<QByteArray> damaged = {
        QByteArray(512, '\x07'),
        "[MainWindow]\nx=left\ny=240\nwidth=800\nheight=720\n",
        "[MainWindow]\nx=335\ny=240\nwidth=0\nheight=720\n",
        "[MainWindow]\nx=335\ny=240\nwidth=800\nheight=-720\n",
        "[MainWindow]\nx=99999999999\ny=240\nwidth=800\nheight=720\n",
        "[MainWindow]\nx=335\ny=240\nwidth=800\n",
    };
    for (const QByteArray& text : damaged) {
        SCOPED_TRACE(text.toStdString());
        // Each case overwrites the file saved by the previous case's run, in the same config
        // folder.
        ASSERT_NO_FATAL_FAILURE(writeSettings(text));
        runOnce([&](const WindowInfo& window) { EXPECT_EQ(window.geometry, kFirstStartFrame); });
        // The file now holds the first-start frame in place of the damaged text.
        EXPECT_EQ(savedFrame(), kFirstStartFrame);
    }
}

}  // namespace
