// Starts the real program in a window on the X display (Xvfb in CI).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "store/box_store.h"
#include "support/printers.h"

namespace {

constexpr char kTitle[] = "카드정보 '퀜드라'";

struct WindowInfo {
    QString id;
    QString title;
    QList<int> geometry;  // x y width height
};

QList<WindowInfo> topLevelWindows() {
    QProcess list;
    list.start(QUENDRA_BIN_DIR "/quendra-x11-window", {"list"});
    list.waitForFinished(5000);
    QList<WindowInfo> windows;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 3) continue;
        WindowInfo info{QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]), {}};
        for (const QByteArray& n : parts[2].split(' ')) info.geometry << n.toInt();
        windows << info;
    }
    return windows;
}

// The first window whose title starts with the given text.
std::optional<WindowInfo> waitForWindow(const QString& title) {
    std::optional<WindowInfo> found;
    const bool appeared = QTest::qWaitFor(
        [&] {
            for (const WindowInfo& w : topLevelWindows()) {
                if (w.title.startsWith(title)) found = w;
            }
            return found.has_value();
        },
        20000);
    return appeared ? found : std::nullopt;
}

void closeWindow(const WindowInfo& window) {
    QProcess::execute(QUENDRA_BIN_DIR "/quendra-x11-window", {"close", window.id});
}

class QuendraSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (Xvfb)";
        ASSERT_TRUE(dataDir.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QUENDRA_DATA_DIR", dataDir.path());
        env.insert("QUENDRA_API_BASE_URL", "http://127.0.0.1:9/proxy/card");
        process.setProcessEnvironment(env);
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QString boxPath(const char* name) const {
        return QDir(dataDir.path()).filePath(quendra::BoxStore::fileNameFor(name));
    }
    QTemporaryDir dataDir;
    QProcess process;
};

TEST_F(QuendraSmoke, OpensTheWindowReportsTheHomeStateAndQuitsWhenClosed) {
    process.start(QUENDRA_BIN_DIR "/Quendra", {});
    ASSERT_TRUE(process.waitForStarted());

    QByteArray out;
    const QByteArray homeLine =
        "HomeBloc Change { currentState: Instance of 'HomeStateTabChanged', nextState: Instance "
        "of 'HomeStateTabChanged' }\n";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            out += process.readAllStandardOutput();
            return out.contains(homeLine);
        },
        20000))
        << out.toStdString();
    EXPECT_EQ(out.count(homeLine), 1);

    const auto window = waitForWindow(QString::fromUtf8(kTitle));
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->title, QString::fromUtf8(kTitle));
    // The frame of the interface file, not the view's preferred size.
    EXPECT_EQ(window->geometry, (QList<int>{335, 240, 800, 720}));
    EXPECT_TRUE(QFile::exists(boxPath("cache")));
    EXPECT_TRUE(QFile::exists(boxPath("app")));

    closeWindow(*window);
    EXPECT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST_F(QuendraSmoke, UnreadablePreferencesAreShownAndLeftUntouched) {
    const QByteArray garbage(2048, '\x07');
    {
        QFile file(boxPath("app"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    process.start(QUENDRA_BIN_DIR "/Quendra", {});
    ASSERT_TRUE(process.waitForStarted());
    const auto dialog = waitForWindow("Quendra cannot start");
    ASSERT_TRUE(dialog.has_value());
    QByteArray err;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            err += process.readAllStandardError();
            return err.contains("will now close");
        },
        5000));
    EXPECT_TRUE(err.contains(QDir::toNativeSeparators(dataDir.path()).toUtf8()))
        << err.toStdString();
    EXPECT_TRUE(err.contains("The preferences store in")) << err.toStdString();
    EXPECT_TRUE(err.contains("was left as it is")) << err.toStdString();

    closeWindow(*dialog);
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_NE(process.exitCode(), 0);
    QFile file(boxPath("app"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST_F(QuendraSmoke, AFailedCacheStoreIsNamedAsSuch) {
    // The documents "directory" is a file: no box can be created in it.
    const QString notAFolder = dataDir.filePath("documents");
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a file, not a folder");
    }
    QProcessEnvironment env = process.processEnvironment();
    env.insert("QUENDRA_DATA_DIR", notAFolder);
    process.setProcessEnvironment(env);
    process.start(QUENDRA_BIN_DIR "/Quendra", {});
    ASSERT_TRUE(process.waitForStarted());
    const auto dialog = waitForWindow("Quendra cannot start");
    ASSERT_TRUE(dialog.has_value());
    QByteArray err;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            err += process.readAllStandardError();
            return err.contains("will now close");
        },
        5000));
    EXPECT_TRUE(err.contains("The response cache store in")) << err.toStdString();
    EXPECT_TRUE(err.contains("could not be created")) << err.toStdString();
    EXPECT_FALSE(err.contains("preferences")) << err.toStdString();
    closeWindow(*dialog);
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_NE(process.exitCode(), 0);
}

}  // namespace
