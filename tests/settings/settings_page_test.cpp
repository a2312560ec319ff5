/*
 * Drives the settings tab of a running home screen with real clicks. It checks the sections and
 * tiles, that the version is looked up once, and that each switch and theme tile writes its
 * preference and brings exactly one reload. It also checks that the web-version tiles call the
 * browser hook and queue snack bars. The fixture registers a package-info service that counts
 * version() calls, shows the home screen and clicks the fourth navigation item.
 * tapAndWaitForReload counts HomeStateReload states of the home bloc around a tap. Failed writes
 * are forced by holding an exclusive SQLite lock on the box's file from a second connection.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include "default_tab_bar.h"
#include "deployment_settings.h"
#include "settings_list.h"
#include "settings_page.h"
#include "snack_bar.h"
#include "support/app_environment.h"
#include "support/printers.h"
#include "top_bar_navigation.h"

namespace quendra {
namespace {

using quendra::testing::AppEnvironment;

// Package-info service with fixed answers that counts its version() calls. The counter is mutable
// because version() is const.
class CountingPackageInfo : public engine::PackageInfoService {
public:
    QString appName() const override { return "Quendra"; }
    QString packageName() const override { return "quendra"; }
    QString version() const override {
        ++asked;
        return "2.4.1";
    }
    QString buildNumber() const override { return "7"; }
    mutable int asked = 0;
};

// The settings tab of a running home screen, reached as the user would.
class SettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page keeps the version across instances, so it is reset before and after each test;
        // otherwise a cached value would hide a test's own ask.
        SettingsPage::resetVersionForTesting();
        // Registered before showHome, so the page built at start-up asks this service.
        env.engine.add("FLTPackageInfoPlusPlugin", packageInfo);
        home = env.showHome();
        openSettings();
    }
    void TearDown() override { SettingsPage::resetVersionForTesting(); }

    // Clicks the centre of item 3 on the bottom bar. With any other shell no click happens, and
    // the assert then fails unless tab 3 is already shown. A fatal failure here stops the test
    // body from running.
    void openSettings() {
        QWidget* bar = home->findChild<BottomNavigationBar*>();
        if (auto* shell = qobject_cast<DefaultTabBar*>(home->shell())) {
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              shell->navigationBar()->itemRect(3).center());
        }
        AppEnvironment::settle();
        ASSERT_EQ(home->shell()->shownIndex(), 3);
    }

    // Scrolls the widget into view, as the user would, and clicks it.
    void tap(QWidget* target) {
        // Walks up the parents to the nearest scroll area and scrolls the target into view, so the
        // click lands on a visible widget.
        for (QWidget* w = target; w; w = w->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                scroll->ensureWidgetVisible(target);
                break;
            }
        }
        AppEnvironment::settle();
        QTest::mouseClick(target, Qt::LeftButton);
    }

    SettingsPage* page() const { return qobject_cast<SettingsPage*>(home->shell()->page(3)); }

    // Taps the tile (or its switch) and waits for the reload it asks for.
    void tapAndWaitForReload(const QString& title) {
        // Reset before connecting, so only reloads that follow this tap are counted.
        reloads = 0;
        auto connection = QObject::connect(&env.home(), &BlocBase::stateChanged, [this] {
            if (dynamic_cast<const HomeStateReload*>(env.home().state().get())) ++reloads;
        });
        SettingsTile* tile = page()->tile(title);
        ASSERT_TRUE(tile) << title.toStdString();
        // Where the tile's trailing widget is a switch, the switch is clicked; otherwise the tile
        // itself is.
        QWidget* target = tile->trailing() && qobject_cast<SettingsSwitch*>(tile->trailing())
                              ? tile->trailing()
                              : static_cast<QWidget*>(tile);
        tap(target);
        // The reload comes after the next frame.
        EXPECT_TRUE(QTest::qWaitFor([this] { return reloads > 0; }));
        // Disconnected before settling, so the lambda, which captures this, does not outlive the
        // call. Reloads after this point are not counted.
        QObject::disconnect(connection);
        AppEnvironment::settle();
        EXPECT_EQ(reloads, 1);
        // The reload must leave the settings tab shown.
        EXPECT_EQ(home->shell()->shownIndex(), 3);
    }

    AppEnvironment env;
    // Shared with the engine, so the test can read asked after the page has used the service.
    std::shared_ptr<CountingPackageInfo> packageInfo = std::make_shared<CountingPackageInfo>();
    HomePage* home = nullptr;
    int reloads = 0;
};

TEST_F(SettingsPageTest, FourSectionsWithTheirEntriesInOrder) {
    const QList<SettingsSection*> sections = page()->sections();
    QStringList titles;
    for (auto* section : sections) titles << section->title();
    EXPECT_EQ(titles, (QStringList{"기본 정보", "테스트 설정", "UI 설정", "테마 설정"}));

    auto tileTitles = [](SettingsSection* section) {
        QStringList out;
        for (auto* tile : section->tiles()) out << tile->title();
        return out;
    };
    // The version tile's title is "v" followed by what version() returned.
    EXPECT_EQ(tileTitles(sections[0]), (QStringList{"v2.4.1", "인트로 페이지", "앱 다운로드",
                                                    "웹버전(웹뷰) 열기", "웹버전(iframe) 열기"}));
    EXPECT_EQ(tileTitles(sections[1]), QStringList{"테스트 데이터 샘플 설정"});
    EXPECT_EQ(sections[1]->tiles()[0]->description(), "내 카드/혜택 데이터 샘플을 설정합니다.");
    EXPECT_EQ(tileTitles(sections[2]),
              (QStringList{"목록에서 세로형 카드이미지 사용", "하단 네비게이션 바 사용"}));
    EXPECT_EQ(sections[2]->tiles()[1]->description(), "사용해제시 상단 탭바 노출");
    EXPECT_EQ(tileTitles(sections[3]), (QStringList{"기본 테마", "한결 테마", "다온 테마"}));

    // Entries without an action take no taps.
    EXPECT_FALSE(page()->tile("v2.4.1")->isTappable());
    EXPECT_FALSE(page()->tile("앱 다운로드")->isTappable());
    EXPECT_FALSE(page()->tile("테스트 데이터 샘플 설정")->isTappable());
    EXPECT_EQ(page()->titleBar()->title(), "더보기");
    EXPECT_FALSE(page()->titleBar()->hasBackButton());
}

// Every tile gets at least its minimum height and the tiles of a group never
// overlap: the hairline between them shows, and a focus ring is drawn whole.
TEST_F(SettingsPageTest, TilesKeepTheirHeightAndDoNotOverlap) {
    for (SettingsSection* section : page()->sections()) {
        const QList<SettingsTile*> tiles = section->tiles();
        for (int i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(tiles[i]->title().toStdString());
            EXPECT_GE(tiles[i]->height(), tiles[i]->minimumSizeHint().height());
            if (i > 0) {
                // geometry().bottom() is y + height - 1. Requiring y greater than it means a tile
                // starts at or below previous.y + previous.height, so no pixel row is shared.
                EXPECT_GT(tiles[i]->y(), tiles[i - 1]->geometry().bottom());
            }
        }
    }
}

TEST_F(SettingsPageTest, VersionIsAskedOnceAndKept) {
    // Building the page in SetUp asked for the version exactly once.
    const int asked = packageInfo->asked;
    EXPECT_EQ(asked, 1);
    // A second page and a re-apply must reuse the kept version: asked stays at 1, yet the new page
    // still shows v2.4.1.
    SettingsPage another(env.preferences(), SettingsPage::WebPageOpener{});
    page()->applyPreferences();
    EXPECT_EQ(packageInfo->asked, asked);
    EXPECT_TRUE(another.tile("v2.4.1"));
}

TEST_F(SettingsPageTest, PortraitSwitchWritesThePreferenceAndReloads) {
    // The switch starts checked, so the first tap turns the preference off and the second turns it
    // back on.
    EXPECT_TRUE(page()->switchOf("목록에서 세로형 카드이미지 사용")->isChecked());
    tapAndWaitForReload("목록에서 세로형 카드이미지 사용");
    EXPECT_FALSE(env.preferences().getUsePortraitCardImage());
    // Flushed so the box holds the write before it is read back by its key.
    ASSERT_TRUE(env.box->flush());
    EXPECT_EQ(env.box->get("keyForUsePortraitCardImage"), QVariant(false));
    // Rebuilt with the new value.
    EXPECT_FALSE(page()->switchOf("목록에서 세로형 카드이미지 사용")->isChecked());

    tapAndWaitForReload("목록에서 세로형 카드이미지 사용");
    EXPECT_TRUE(env.preferences().getUsePortraitCardImage());
}

TEST_F(SettingsPageTest, BottomBarSwitchTurnsTheShellIntoTopTabsOnTheSettingsTab) {
    // Turning the bottom bar off swaps the shell for TopBarNavigation, still on tab 3, and the
    // page drops its own title bar.
    tapAndWaitForReload("하단 네비게이션 바 사용");
    EXPECT_FALSE(env.preferences().getUseBottomNavigationBar());
    auto* top = qobject_cast<TopBarNavigation*>(home->shell());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->controller()->index(), 3);
    EXPECT_FALSE(page()->titleBar());  // the tab bar is the top now
    EXPECT_FALSE(page()->switchOf("하단 네비게이션 바 사용")->isChecked());
    EXPECT_FALSE(home->findChild<BottomNavigationBar*>());

    tapAndWaitForReload("하단 네비게이션 바 사용");
    EXPECT_TRUE(qobject_cast<DefaultTabBar*>(home->shell()));
    EXPECT_EQ(page()->titleBar()->title(), "더보기");
}

// Run once for each switch title; both switches start checked.
class FailedWriteTest : public SettingsPageTest,
                        public ::testing::WithParamInterface<const char*> {};

// A write the box cannot keep is reverted; the switch shows what is stored.
TEST_P(FailedWriteTest, TheSwitchShowsTheStoredValueAfterAFailedWrite) {
    const QString title = QString::fromUtf8(GetParam());
    // A page of its own, so only the failed write itself can bring it up to date.
    SettingsPage settings(env.preferences(), SettingsPage::WebPageOpener{});
    settings.resize(420, 900);
    settings.show();
    ASSERT_TRUE(settings.switchOf(title)->isChecked());
    // Another connection holds the write lock, so the box's write fails.
    sqlite3* other = nullptr;
    // A second connection that takes BEGIN EXCLUSIVE on the box's file makes the box's write fail
    // for as long as the lock is held.
    ASSERT_EQ(sqlite3_open(env.box->filePath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    tap(settings.switchOf(title));
    // Polls for up to 5 seconds, settling each time, until the box has nothing pending and the
    // switch is checked again, which means the write failed and was reverted.
    const bool shown = QTest::qWaitFor(
        [&] {
            AppEnvironment::settle();
            return env.box->pendingCount() == 0 && settings.switchOf(title)->isChecked();
        },
        5000);
    // The lock is released before any check, whether or not the wait succeeded.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(shown);
    // Both preferences must still hold their stored true, whichever switch was tapped.
    EXPECT_TRUE(env.preferences().getUsePortraitCardImage());
    EXPECT_TRUE(env.preferences().getUseBottomNavigationBar());
    // The application was reloaded with the stored value too.
    AppEnvironment::settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<DefaultTabBar*>(home->shell()); }));
}

INSTANTIATE_TEST_SUITE_P(Switches, FailedWriteTest,
                         ::testing::Values("목록에서 세로형 카드이미지 사용",
                                           "하단 네비게이션 바 사용"));

// Each row taps a theme tile and then expects the stored id, the checked tile, and the navigation
// bar's selected colour. Tapping the already-checked theme still reloads. The default theme's row
// expects the same colour as the row before it.
TEST_F(SettingsPageTest, ThemeTilesMoveTheCheckMarkAndRecolourTheShell) {
    EXPECT_EQ(page()->checkedTheme(), "기본 테마");
    const struct {
        QString title;
        int id;
        QColor primary;
    } cases[] = {
        {"한결 테마", 1, QColor(0xCE, 0x2D, 0x27)},
        {"다온 테마", 2, QColor(0x4C, 0xAF, 0x50)},
        {"다온 테마", 2, QColor(0x4C, 0xAF, 0x50)},  // the checked theme again still reloads
        {"기본 테마", 0, QColor(0x4C, 0xAF, 0x50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        tapAndWaitForReload(c.title);
        EXPECT_EQ(env.preferences().getThemeId(), c.id);
        EXPECT_EQ(page()->checkedTheme(), c.title);
        auto* shell = qobject_cast<DefaultTabBar*>(home->shell());
        ASSERT_TRUE(shell);
        EXPECT_EQ(shell->navigationBar()->selectedColor(), c.primary);
    }
    ASSERT_TRUE(env.box->flush());
    // After the last row, the stored id is back to 0.
    EXPECT_EQ(env.box->get("keyForThemeId")->toLongLong(), 0);
}

TEST_F(SettingsPageTest, IntroPageWritesItsFlagAndReloadsOnTheSettingsTab) {
    // The intro tile stores its flag as true and reloads, and no route is pushed, so the navigator
    // depth stays 1.
    tapAndWaitForReload("인트로 페이지");
    ASSERT_TRUE(env.box->flush());
    EXPECT_EQ(env.box->get("keyForShouldShownIntroPage3"), QVariant(true));
    EXPECT_EQ(env.navigator->depth(), 1);
}

TEST_F(SettingsPageTest, WebVersionEntriesShowTheirSnackBars) {
    QList<QUrl> opened;
    // The browser hook is replaced so each address is recorded and success is reported.
    env.openWebPage = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    auto* messenger = SnackBarMessenger::of(env.window.get());
    const QString webView = "웹뷰를 통해서 바로 \npellar-card페이지를 열었습니다.";
    const QString iframe =
        "웹뷰를 통해 Pellar Playground 페이지를 열어\niframe으로 pellar-card페이지를 열었습니다.";
    tap(page()->tile("웹버전(웹뷰) 열기"));
    // The web version's address, handed to the browser.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(DeploymentSettings::current().webVersionUrl)});
    tap(page()->tile("웹버전(iframe) 열기"));
    EXPECT_EQ(opened.size(), 2);
    // Both tiles open the same address.
    EXPECT_EQ(opened.value(1), opened.value(0));
    // One after the other: the second waits while the first is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messenger->queuedCount() == 1; }));
    ASSERT_TRUE(messenger->current());
    EXPECT_EQ(messenger->current()->message(), webView);
    EXPECT_EQ(messenger->queued(), QStringList{iframe});
    // No web view on the desktop, nothing written, nothing reloaded.
    EXPECT_EQ(env.navigator->depth(), 1);
    // Nothing is waiting to be written, and the home state is not a reload.
    EXPECT_EQ(env.box->pendingCount(), 0);
    EXPECT_FALSE(dynamic_cast<const HomeStateReload*>(env.home().state().get()));
}

// A browser that does not open the page is reported, not taken for success,
// by both web-version entries.
TEST_F(SettingsPageTest, AWebVersionThatDoesNotOpenSaysSo) {
    // The hook always fails. Both taps must still try it, so tries is 2, and each must queue the
    // same failure message.
    int tries = 0;
    env.openWebPage = [&](const QUrl&) {
        ++tries;
        return false;
    };
    auto* messenger = SnackBarMessenger::of(env.window.get());
    const QString failed = QStringLiteral("웹 페이지를 열지 못했습니다.");
    tap(page()->tile("웹버전(웹뷰) 열기"));
    tap(page()->tile("웹버전(iframe) 열기"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messenger->queuedCount() == 1; }));
    ASSERT_TRUE(messenger->current());
    EXPECT_EQ(messenger->current()->message(), failed);
    EXPECT_EQ(messenger->queued(), QStringList{failed});
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(env.navigator->depth(), 1);
}

}  // namespace
}  // namespace quendra
