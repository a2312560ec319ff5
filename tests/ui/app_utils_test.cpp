/*
 * Tests of the preferences object on a temporary box store: defaults, writes under their keys,
 * theme colours per id, stored values of the wrong type, and behaviour once the stores are closed.
 * A fake engine carries recording analytics plugins, so the analytics start-up the preferences
 * trigger can be checked, including on a platform without options and when the event itself fails.
 * Each fixture test must let SetUp point the store at the engine before the first preferences()
 * call, because the store makes its preferences only once. Warnings are caught by swapping in a Qt
 * message handler around the code under test.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app_services.h"
#include "app_utils.h"
#include "box_store.h"
#include "firebase_options.h"
#include "support/fake_engine.h"
#include "support/test_support.h"
#include "theme.h"

using namespace quendra;

namespace {

// Members are built in declaration order, so `store` exists before `box` copies its box pointer;
// `analytics` is built before SetUp uses it.
class AppUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both plugins write into the same record, so initialisation calls and logged events can
        // be checked together.
        engine.add("FLTFirebaseAnalyticsPlugin",
                   std::make_shared<quendra::testing::RecordingAnalytics>(analytics));
        engine.add("FLTFirebaseCorePlugin",
                   std::make_shared<quendra::testing::RecordingAnalyticsCore>(analytics));
        // The store reads this pointer only when it makes the preferences, so it must be set
        // before the first preferences() call.
        store.platform = &engine;
    }
    // The preferences on the platform services of `engine`, made on first use
    // with the theme colours installed.
    AppUtils& preferences() {
        // hasPreferences() is false only before the first call, so the colours are installed once,
        // straight after the preferences are made.
        if (!store.hasPreferences()) installThemeColours(store.preferences());
        return store.preferences();
    }
    quendra::testing::StoreEnvironment store;
    Box* box = store.box;
    quendra::testing::FakeEngine engine;
    std::shared_ptr<quendra::testing::AnalyticsRecord> analytics =
        std::make_shared<quendra::testing::AnalyticsRecord>();
};

TEST_F(AppUtilsTest, EmptyBoxGivesTheDefaults) {
    AppUtils& utils = preferences();
    EXPECT_EQ(utils.getThemeId(), 0);
    EXPECT_TRUE(utils.getUseBottomNavigationBar());
    EXPECT_TRUE(utils.getUsePortraitCardImage());
    // The default point colour is theme 0's point colour, 0xFF4CAF50 in the table below.
    EXPECT_EQ(utils.getPointColor(), QColor(0x4C, 0xAF, 0x50));
    EXPECT_FALSE(utils.isMobile());
}

TEST_F(AppUtilsTest, SettersAreVisibleAtOnceAndStoredUnderTheirKeys) {
    AppUtils& utils = preferences();
    utils.setThemeId(1);
    utils.setUseBottomNavigationBar(false);
    utils.setUsePortraitCardImage(false);
    // Expected to store true under keyForShouldShownIntroPage3.
    utils.setIntroPageShouldShow();
    // Before the disk write has happened.
    EXPECT_EQ(utils.getThemeId(), 1);
    EXPECT_FALSE(utils.getUseBottomNavigationBar());
    EXPECT_FALSE(utils.getUsePortraitCardImage());
    EXPECT_EQ(utils.getThemeData().primary, QColor(0xCE, 0x2D, 0x27));
    // The flush lets the box be read directly for the raw values under each key.
    ASSERT_TRUE(box->flush());
    EXPECT_EQ(box->get("keyForThemeId")->toLongLong(), 1);
    EXPECT_EQ(box->get("keyForUseBottomNavigationBar"), QVariant(false));
    EXPECT_EQ(box->get("keyForUsePortraitCardImage"), QVariant(false));
    EXPECT_EQ(box->get("keyForShouldShownIntroPage3"), QVariant(true));
}

TEST_F(AppUtilsTest, ThemeColoursPerThemeId) {
    struct Case {
        int id;
        QRgb primary, dark, light, point;
    };
    // Only id 1 gives the red theme; 0, 2, 7 and the out-of-range -1 all give the green one, which
    // themeDataFor(0) == themeDataFor(2) also checks.
    const Case cases[] = {
        {0, 0xFF4CAF50, 0xFF1B5E20, 0xFF81C784, 0xFF4CAF50},
        {1, 0xFFCE2D27, 0xFFBA271A, 0xFFE57373, 0xFFF44336},
        {2, 0xFF4CAF50, 0xFF1B5E20, 0xFF81C784, 0xFF4CAF50},
        {7, 0xFF4CAF50, 0xFF1B5E20, 0xFF81C784, 0xFF4CAF50},
        {-1, 0xFF4CAF50, 0xFF1B5E20, 0xFF81C784, 0xFF4CAF50},
    };
    AppUtils& utils = preferences();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        utils.setThemeId(c.id);
        const ThemeData theme = utils.getThemeData();
        EXPECT_EQ(theme.primary.rgba(), c.primary);
        EXPECT_EQ(theme.primaryDark.rgba(), c.dark);
        EXPECT_EQ(theme.primaryLight.rgba(), c.light);
        EXPECT_EQ(theme.pointColor.rgba(), c.point);
        // getPointColor() must follow the point colour of whichever theme is current.
        EXPECT_EQ(utils.getPointColor().rgba(), c.point);
        EXPECT_EQ(theme.fontFamily, "Noto Sans");
        EXPECT_EQ(theme.appBarTitleColor.rgba(), 0xFF444444u);
        EXPECT_EQ(theme.appBarForeground.rgba(), 0xFFAAAAAAu);
        EXPECT_EQ(theme.appBarTitleSize, 20);
        EXPECT_EQ(theme.appBarTitleWeight, 700);
    }
    EXPECT_EQ(utils.themeDataFor(0), utils.themeDataFor(2));
}

TEST_F(AppUtilsTest, AStoredValueOfAnotherTypeGivesTheDefaultUntilTheNextWrite) {
    struct Case {
        const char* key;
        QVariant stored;
        std::function<QVariant(AppUtils&)> read;
        QVariant byDefault;
        std::function<void(AppUtils&)> write;
        QVariant written;
    };
    // Each case puts a value of the wrong type under a key (the string "1", a bool, the integer 0,
    // the string "false", 2.5). Reading must neither throw nor interpret it, but return the
    // default until a setter writes a value of the right type.
    const Case cases[] = {
        {"keyForThemeId", QString("1"), [](AppUtils& u) { return QVariant(u.getThemeId()); }, 0,
         [](AppUtils& u) { u.setThemeId(2); }, 2},
        {"keyForThemeId", true, [](AppUtils& u) { return QVariant(u.getThemeId()); }, 0,
         [](AppUtils& u) { u.setThemeId(1); }, 1},
        {"keyForUseBottomNavigationBar", QVariant::fromValue<qint64>(0),
         [](AppUtils& u) { return QVariant(u.getUseBottomNavigationBar()); }, true,
         [](AppUtils& u) { u.setUseBottomNavigationBar(false); }, false},
        {"keyForUsePortraitCardImage", QString("false"),
         [](AppUtils& u) { return QVariant(u.getUsePortraitCardImage()); }, true,
         [](AppUtils& u) { u.setUsePortraitCardImage(false); }, false},
        {"keyForUsePortraitCardImage", 2.5,
         [](AppUtils& u) { return QVariant(u.getUsePortraitCardImage()); }, true,
         [](AppUtils& u) { u.setUsePortraitCardImage(false); }, false},
    };
    AppUtils& utils = preferences();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        box->put(c.key, c.stored);
        // Flushed first so the preferences see the wrong-typed value as stored in the box.
        ASSERT_TRUE(box->flush());
        QVariant value;
        EXPECT_NO_THROW(value = c.read(utils));
        EXPECT_EQ(value, c.byDefault);
        // The whole theme is built from a preference too.
        EXPECT_NO_THROW(utils.getThemeData());
        c.write(utils);
        // Read before and after the flush, so the written value shows both while pending and once
        // stored.
        EXPECT_EQ(c.read(utils), c.written);
        ASSERT_TRUE(box->flush());
        EXPECT_EQ(c.read(utils), c.written);
    }
}

TEST_F(AppUtilsTest, AppOpenIsLoggedOnceAfterInitialisation) {
    preferences();
    // The second call reuses the existing object, so exactly one initialisation and one app_open
    // event are expected.
    preferences();
    // Creating the preferences starts the initialisation without waiting for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !analytics->events.isEmpty(); }));
    // One initialisation was started, and its one event is in.
    ASSERT_EQ(analytics->initializedWith.size(), 1u);
    EXPECT_EQ(analytics->events, QStringList{"app_open"});
    // The store environment picks macOS, whose options carry an iOS bundle id.
    EXPECT_TRUE(analytics->initializedWith[0].iosBundleId.has_value());
}

TEST_F(AppUtilsTest, ACommandStartsNoAnalytics) {
    // The initialisation would be asked for while the preferences are made.
    AppUtils command(store.boxes, AppServices(&engine), AppUtils::RunKind::Command);
    EXPECT_TRUE(analytics->initializedWith.empty());
    EXPECT_TRUE(analytics->events.isEmpty());
    // A window's preferences do ask.
    preferences();
    EXPECT_EQ(analytics->initializedWith.size(), 1u);
}

// A global because a Qt message handler is a plain function; null while no test is recording.
QStringList* gWarnings = nullptr;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (gWarnings && type == QtWarningMsg) *gWarnings << message;
}

TEST_F(AppUtilsTest, UnsupportedPlatformLogsNothingAndRunsOn) {
    // The store environment's destructor resets this override, so it does not reach other tests.
    DefaultFirebaseOptions::overridePlatformForTesting(TargetPlatform::Linux);
    QStringList warnings;
    gWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    AppUtils& utils = preferences();
    // The initialisation failed before it started anything; what it posted has run.
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    gWarnings = nullptr;
    EXPECT_TRUE(analytics->events.isEmpty());
    EXPECT_TRUE(analytics->initializedWith.empty());
    EXPECT_EQ(utils.getThemeId(), 0);
    const QString reason = QStringLiteral(
        "DefaultFirebaseOptions have not been configured for linux - you can reconfigure this by "
        "running the options generator again.");
    // Exactly one warning, with the unhandled-error prefix before the unsupported-platform text.
    EXPECT_EQ(warnings, QStringList{"Unhandled asynchronous error: " + reason}) << "said once";
    // Asked for again, the initialisation is a failed future with the same error.
    QFuture<void> again = utils.initFirebase();
    // A remembered failure is returned already finished, so waiting on it throws at once.
    ASSERT_TRUE(again.isFinished());
    try {
        again.waitForFinished();
        ADD_FAILURE() << "expected the unsupported-platform error";
    } catch (const UnsupportedError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), reason);
    }
}

TEST_F(AppUtilsTest, PreferencesAfterTheStoresClosedTouchNoBox) {
    AppUtils& utils = preferences();
    utils.setThemeId(1);
    utils.setUseBottomNavigationBar(false);
    ASSERT_TRUE(box->flush());
    // After this, reads fall back to their defaults and a write returns a future that has already
    // failed with StoreError.
    store.boxes.closeAll();  // as on quit
    box = nullptr;
    EXPECT_EQ(utils.getThemeId(), 0);
    EXPECT_TRUE(utils.getUseBottomNavigationBar());
    EXPECT_TRUE(utils.getUsePortraitCardImage());
    QFuture<void> written = utils.setThemeId(2);
    ASSERT_TRUE(written.isFinished());
    EXPECT_THROW(written.waitForFinished(), StoreError);
}

TEST(FirebaseOptions, RecordPerPlatformAndMessages) {
    struct Case {
        TargetPlatform platform;
        // A null error marks a platform expected to give an options record rather than throw.
        const char* error;  // null: a record
        bool apple;
    };
    const Case cases[] = {
        {TargetPlatform::Android, nullptr, false},
        {TargetPlatform::IOS, nullptr, true},
        {TargetPlatform::MacOS, nullptr, true},
        {TargetPlatform::Windows, "DefaultFirebaseOptions have not been configured for windows",
         false},
        {TargetPlatform::Linux, "DefaultFirebaseOptions have not been configured for linux", false},
        {TargetPlatform::Fuchsia, "DefaultFirebaseOptions are not supported for this platform.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.platform));
        if (c.error) {
            try {
                DefaultFirebaseOptions::forPlatform(c.platform);
                ADD_FAILURE() << "expected an unsupported-platform error";
            } catch (const UnsupportedError& e) {
                // Only the start is compared, since the message may run on; the Linux one adds
                // advice on reconfiguring.
                EXPECT_TRUE(QString(e.what()).startsWith(c.error)) << e.what();
            }
            continue;
        }
        const auto options = DefaultFirebaseOptions::forPlatform(c.platform);
        EXPECT_FALSE(options.apiKey.isEmpty());
        EXPECT_EQ(options.iosBundleId.has_value(), c.apple);
        EXPECT_EQ(options.iosClientId.has_value(), c.apple);
    }
    const auto android = DefaultFirebaseOptions::forPlatform(TargetPlatform::Android);
    const auto apple = DefaultFirebaseOptions::forPlatform(TargetPlatform::MacOS);
    EXPECT_NE(android.apiKey, apple.apiKey);
    EXPECT_NE(android.appId, apple.appId);
    // The two apps differ in key and app id but share the project-wide values.
    EXPECT_EQ(android.projectId, apple.projectId);
    EXPECT_EQ(android.messagingSenderId, apple.messagingSenderId);
    EXPECT_EQ(android.storageBucket, apple.storageBucket);
}

// Analytics whose every event comes back as an already failed future, to see how the app_open
// failure is reported.
class FailingAnalytics : public engine::AnalyticsService {
public:
    QFuture<void> logEvent(const QString&, const QVariantMap&) override {
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(std::runtime_error("the collection endpoint refused")));
    }
};

TEST_F(AppUtilsTest, AFailedAppOpenEventIsReportedAsAnUnhandledError) {
    quendra::testing::FakeEngine failing;
    failing.add("FLTFirebaseAnalyticsPlugin", std::make_shared<FailingAnalytics>());
    // The recording core plugin still succeeds, so initialisation goes through and only the event
    // fails.
    failing.add("FLTFirebaseCorePlugin",
                std::make_shared<quendra::testing::RecordingAnalyticsCore>(analytics));
    QStringList warnings;
    gWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    // Built on `failing` directly, since the store's preferences would use the fixture's engine.
    AppUtils utils(store.boxes, AppServices(&failing));
    const bool reported = QTest::qWaitFor(
        [&] { return warnings.join('\n').contains("the collection endpoint refused"); }, 2000);
    // Restored before the expectation, so a failure cannot leave this test's handler installed.
    qInstallMessageHandler(previous);
    gWarnings = nullptr;
    EXPECT_TRUE(reported) << warnings.join('\n').toStdString();
}

}  // namespace
