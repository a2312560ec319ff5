// Starts the real program in a window on the X display (Xvfb in CI).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "host/quendra_process.h"
#include "support/printers.h"

namespace {

constexpr char kTitle[] = "카드정보 '퀜드라'";

using quendra::testing::closeWindow;

class QuendraSmoke : public quendra::testing::QuendraProcessTest {
protected:
    // The refusal to start: its dialog, and standard error up to "will now close".
    void waitForRefusal() {
        dialog = waitForOwnWindow("Quendra cannot start");
        ASSERT_TRUE(dialog.has_value());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                err += process.readAllStandardError();
                return err.contains("will now close");
            },
            5000));
    }

    std::optional<quendra::testing::WindowInfo> dialog;
    QByteArray err;
};

TEST_F(QuendraSmoke, OpensTheWindowReportsTheHomeStateAndQuitsWhenClosed) {
    ASSERT_NO_FATAL_FAILURE(start());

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

    const auto window = waitForOwnWindow(QString::fromUtf8(kTitle));
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->title, QString::fromUtf8(kTitle));
    // The frame of the interface file, not the view's preferred size.
    EXPECT_EQ(window->geometry, QRect(335, 240, 800, 720));
    EXPECT_TRUE(QFile::exists(boxPath("cache")));
    EXPECT_TRUE(QFile::exists(boxPath("app")));
    // The window takes the keyboard, also on a display without a window
    // manager: the rings that mark the focus need an active window.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return quendra::testing::focusedWindowId() == window->id; }, 10000))
        << quendra::testing::focusedWindowId().toStdString() << " has the focus";

    closeWindow(*window);
    EXPECT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

// Unreadable preferences do not lock the user out: the file is moved aside
// whole, the window opens with the defaults and says where the file went.
TEST_F(QuendraSmoke, UnreadablePreferencesAreMovedAsideAndNamedInTheWindow) {
    const QByteArray garbage(2048, '\x07');
    {
        QFile file(boxPath("app"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    ASSERT_NO_FATAL_FAILURE(start());
    const auto window = waitForOwnWindow(QString::fromUtf8(kTitle));
    ASSERT_TRUE(window.has_value());
    const auto notice = waitForOwnWindow(QStringLiteral("설정을 초기화했어요"));
    ASSERT_TRUE(notice.has_value());

    const QStringList aside =
        QDir(dataDir.path())
            .entryList({QFileInfo(boxPath("app")).fileName() + ".corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QDir(dataDir.path()).filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            err += process.readAllStandardError();
            return err.contains(aside.first().toUtf8());
        },
        5000))
        << err.toStdString();

    closeWindow(*notice);
    closeWindow(*window);
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitCode(), 0);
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
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(waitForRefusal());
    EXPECT_TRUE(err.contains("The response cache store in")) << err.toStdString();
    EXPECT_TRUE(err.contains("could not be created")) << err.toStdString();
    EXPECT_FALSE(err.contains("preferences")) << err.toStdString();
    closeWindow(*dialog);
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_NE(process.exitCode(), 0);
}

}  // namespace
