// The notices on a real X display with a real system tray (trayer): nothing
// while the window is in front, told in the tray's balloon the moment the
// user turns to another program, once per event; a click on it brings the
// window up on the advice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

#include "card_notice_tray.h"
#include "mycard/my_card_test_data.h"
#include "support/test_support.h"

namespace quendra {
namespace {

using namespace testdata;

// September 2021: 40,000 won short of the 70만 won stage, on the 27th.
MyCardPtr closeCard() {
    auto card = cardWithMonth(MyCardJson::array({performance(
                                  stages({{0, "0원"}, {1, "30만원"}, {2, "70만원"}}), 1,
                                  MyCardJson::array({approval("t", 660'000, "20210905120000")}))}),
                              MyCardJson::array(), "할인");
    card->cardId = QStringLiteral("가까운카드");
    card->cardName = QStringLiteral("가까운카드");
    card->isDetailInfoLoaded = true;
    return card;
}

// Qt draws a tray message on X11 as a balloon window of its own.
QWidget* balloon() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && qstrcmp(widget->metaObject()->className(), "QBalloonTip") == 0)
            return widget;
    return nullptr;
}

QString balloonText(QWidget* tip) {
    QStringList texts;
    for (QLabel* label : tip->findChildren<QLabel*>()) texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

class CardNoticeTrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        ASSERT_FALSE(trayer.isEmpty()) << "trayer is not installed (scripts/install-deps.sh)";
        tray.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top")});
        ASSERT_TRUE(tray.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
            << "the tray never came up";
    }
    void TearDown() override {
        tray.kill();
        tray.waitForFinished(5000);
    }

    static void unfocusEverything() {
        QProcess tool;
        tool.start(QStringLiteral(QUENDRA_BIN_DIR "/quendra-x11-window"),
                   {QStringLiteral("unfocus")});
        ASSERT_TRUE(tool.waitForFinished(10000));
        ASSERT_EQ(tool.exitCode(), 0);
    }

    testing::StoreEnvironment store;
    QProcess tray;
};

TEST_F(CardNoticeTrayTest, ToldInTheTrayWhenTheUserTurnsAwayOnceAndAClickBringsTheWindowBack) {
    QWidget window;
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    int loads = 0;
    int advised = 0;
    CardNoticeWatcher::Hooks hooks;
    hooks.load = [&loads] {
        ++loads;
        return QtFuture::makeReadyFuture(std::vector<MyCardPtr>{closeCard()});
    };
    hooks.today = [] { return QDate(2021, 9, 27); };
    CardNoticeTray notices(CardNoticeStore(store.boxes), std::move(hooks), &window,
                           [&advised] { ++advised; });
    ASSERT_TRUE(notices.isShowing());
    QSignalSpy checked(notices.watcher(), &CardNoticeWatcher::checked);
    notices.start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !checked.isEmpty(); }, 10000));
    EXPECT_EQ(checked.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(loads, 0) << "the window is in front: nothing is read or told";
    EXPECT_EQ(balloon(), nullptr);

    unfocusEverything();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !checked.isEmpty(); }, 10000))
        << "turning away from the window starts a check";
    EXPECT_EQ(checked.takeFirst().at(0).toInt(), 1);
    QWidget* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tip = balloon()) != nullptr; }, 10000));
    const QString text = balloonText(tip);
    EXPECT_TRUE(text.contains(QStringLiteral("가까운카드"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("다음 구간까지 40,000원 · 4일 남음")))
        << qPrintable(text);

    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_EQ(advised, 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the click brings the window back";

    // The same event is not told a second time.
    unfocusEverything();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !checked.isEmpty(); }, 10000));
    EXPECT_EQ(checked.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace quendra
