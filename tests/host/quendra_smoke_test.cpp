// Starts the real program in a window on the X display (Xvfb in CI).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

TEST_F(QuendraSmoke, UnreadablePreferencesAreShownAndLeftUntouched) {
    const QByteArray garbage(2048, '\x07');
    {
        QFile file(boxPath("app"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(waitForRefusal());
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
