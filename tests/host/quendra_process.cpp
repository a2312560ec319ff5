/*
 * Supports tests that run the built program under an X server. Free functions drive a companion
 * window tool through subcommands (list, close, move, state, focus, screen) and parse its text
 * output. pollFor repeats a check on a fixed pace until a deadline, and the wait helpers build on
 * it. The fixture's SetUp points the program at temporary data and config directories and a local
 * API address, start() launches it with retries, and TearDown kills it if it is still running.
 */
#include "host/quendra_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>
#include <functional>

#include "box_store.h"

namespace quendra::testing {
namespace {

// Both binaries are found through the build-time QUENDRA_BIN_DIR, so the tests run only against
// the build tree.
const QString kTool = QStringLiteral(QUENDRA_BIN_DIR "/quendra-x11-window");

// Waits up to five seconds and returns only standard output. If the tool is slower, whatever it
// has printed so far is parsed.
QByteArray runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(kTool, arguments);
    tool.waitForFinished(5000);
    return tool.readAllStandardOutput();
}

// Polls the X server at a calm pace: a connection a few milliseconds apart
// makes Xvfb turn away the program's own connection now and then.
bool pollFor(const std::function<bool()>& done, int timeoutMs) {
    // The check runs before the first wait, so a condition that is already true returns without
    // sleeping; qWait keeps processing events between checks.
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(100);
    }
    return true;
}

}  // namespace

// Each "list" line must have four tab-separated fields, the third holding four space-separated
// integers for the rectangle and the fourth the process id. Lines of any other shape are skipped.
QList<WindowInfo> topLevelWindows() {
    QList<WindowInfo> windows;
    for (const QByteArray& line : runTool({QStringLiteral("list")}).split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 4) continue;
        const QList<QByteArray> numbers = parts[2].split(' ');
        if (numbers.size() != 4) continue;
        windows << WindowInfo{
            QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]),
            QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt()),
            parts[3].toLongLong()};
    }
    return windows;
}

std::optional<WindowInfo> waitForWindow(const QString& title, qint64 processId) {
    std::optional<WindowInfo> found;
    const bool appeared = pollFor(
        [&] {
            for (const WindowInfo& w : topLevelWindows()) {
                // A processId of 0 accepts windows from any process.
                if (processId && w.processId != processId) continue;
                // Matching is by title prefix, and a later match in the list replaces an earlier
                // one.
                if (w.title.startsWith(title)) found = w;
            }
            return found.has_value();
        },
        20000);
    // Gives up after 20 seconds and returns nullopt even if found was set during a failed attempt.
    return appeared ? found : std::nullopt;
}

bool waitForGeometry(const WindowInfo& window, const QRect& geometry) {
    return pollFor(
        [&] {
            for (const WindowInfo& w : topLevelWindows()) {
                // Stops at the first window with the same id. A different geometry returns false
                // here, so polling goes on until the move takes effect or five seconds pass.
                if (w.id == window.id) return w.geometry == geometry;
            }
            return false;
        },
        5000);
}

void closeWindow(const WindowInfo& window) {
    runTool({QStringLiteral("close"), window.id});
}

void moveWindow(const WindowInfo& window, const QRect& geometry) {
    runTool({QStringLiteral("move"), window.id, QString::number(geometry.x()),
             QString::number(geometry.y()), QString::number(geometry.width()),
             QString::number(geometry.height())});
}

QStringList windowStates(const WindowInfo& window) {
    return QString::fromUtf8(runTool({QStringLiteral("state"), window.id}))
        .split('\n', Qt::SkipEmptyParts);
}

QString focusedWindowId() {
    return QString::fromUtf8(runTool({QStringLiteral("focus")}).trimmed());
}

QRect screenGeometry() {
    const QList<QByteArray> size = runTool({QStringLiteral("screen")}).trimmed().split(' ');
    // "screen" prints the width and height; any other output gives a null QRect.
    return size.size() == 2 ? QRect(0, 0, size[0].toInt(), size[1].toInt()) : QRect();
}

void QuendraProcessTest::SetUp() {
    // Skipped without a display. The environment sends data and settings to this test's temporary
    // directories, and API calls to a local address.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (Xvfb)";
    ASSERT_TRUE(dataDir.isValid());
    ASSERT_TRUE(configDir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QUENDRA_DATA_DIR", dataDir.path());
    env.insert("XDG_CONFIG_HOME", configDir.path());
    env.insert("QUENDRA_API_BASE_URL", "http://127.0.0.1:9/proxy/card");
    process.setProcessEnvironment(env);
}

void QuendraProcessTest::TearDown() {
    // Kills the program only if it is still running, then waits so no child outlives the test.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

void QuendraProcessTest::start(const QStringList& arguments) {
    // Xvfb now and then turns a new client away; the program then ends at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        process.start(QStringLiteral(QUENDRA_BIN_DIR "/Quendra"), arguments);
        ASSERT_TRUE(process.waitForStarted());
        if (!process.waitForFinished(500)) return;
        process.setReadChannel(QProcess::StandardError);
        // peek leaves the error output unread, and the read channel is switched back so later
        // reads see standard output as usual.
        const bool turnedAway = process.peek(4096).contains("could not connect to display");
        process.setReadChannel(QProcess::StandardOutput);
        if (!turnedAway) return;
    }
}

// The file name comes from BoxStore, so the test looks at the same file the program writes inside
// the temporary data directory.
QString QuendraProcessTest::boxPath(const char* name) const {
    return QDir(dataDir.path()).filePath(BoxStore::fileNameFor(name));
}

QString QuendraProcessTest::windowSettingsPath() const {
    return QDir(configDir.path()).filePath(QStringLiteral("quendra/window.conf"));
}

}  // namespace quendra::testing
