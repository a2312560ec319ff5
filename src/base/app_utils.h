// Preferences in box "app", the visual theme made from them, and the app-wide
// handles: the navigator, the reachability checker and analytics.
#pragma once

#include <QColor>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "app_services.h"
#include "platforms_utils.h"

namespace quendra {

class Box;
class BoxStore;
namespace engine {
class AnalyticsService;
}

// The light theme of one theme id; screens read their accents from here.
struct ThemeData {
    QColor primary;
    QColor primaryDark;
    QColor primaryLight;
    QColor pointColor;
    QString fontFamily;
    QColor appBarBackground;
    QColor appBarForeground;  // icons
    QColor appBarTitleColor;
    int appBarTitleSize = 0;
    int appBarTitleWeight = 0;
    double appBarElevation = 0;
    QColor scaffoldBackground;
    QColor greyPrimary;  // the grey palette the colour scheme is generated from
    bool operator==(const ThemeData&) const = default;
};

class AppUtils {
public:
    // What the run is: a window starts the analytics initialisation, and the
    // connectivity watch when it is asked to (see watchConnectivity); a
    // command that opens no window starts neither.
    enum class RunKind { Window, Command };

    // Reads and writes box "app" of store, which must be open already; the
    // platform services (connectivity, analytics) come from services.
    AppUtils(BoxStore& store, AppServices services, RunKind kind = RunKind::Window);
    AppUtils(const AppUtils&) = delete;
    AppUtils& operator=(const AppUtils&) = delete;

    static constexpr const char* keyForThemeId = "keyForThemeId";
    static constexpr const char* keyForUseBottomNavigationBar = "keyForUseBottomNavigationBar";
    static constexpr const char* keyForUsePortraitCardImage = "keyForUsePortraitCardImage";
    static constexpr const char* keyForShouldShownIntroPage3 = "keyForShouldShownIntroPage3";
    // The user's merchant categories on the expenses tab, as a JSON object text.
    static constexpr const char* keyForSpendingCategoryOverrides = "spending_category_overrides";
    // The built-in sample cards are shown although the user has cards of their own.
    static constexpr const char* keyForShowSampleCards = "show_sample_cards";

    // The largest stored value read, in bytes; a larger one (a damaged or
    // hostile file) is ignored with a warning and the key's default used.
    static constexpr qint64 kMaxValueBytes = 64 * 1024;
    // The merchant categories: a few thousand shops with their names.
    static constexpr qint64 kMaxSpendingCategoryOverridesBytes = 1024 * 1024;

    int getThemeId() const;
    QFuture<void> setThemeId(int id);
    bool getUseBottomNavigationBar() const;
    QFuture<void> setUseBottomNavigationBar(bool value);
    bool getUsePortraitCardImage() const;
    QFuture<void> setUsePortraitCardImage(bool value);
    QFuture<void> setIntroPageShouldShow();
    // The stored text, "" when absent or larger than its cap; the reader
    // decides what a damaged text means.
    QString getSpendingCategoryOverrides() const;
    QFuture<void> setSpendingCategoryOverrides(const QString& json);
    bool getShowSampleCards() const;
    QFuture<void> setShowSampleCards(bool value);

    ThemeData getThemeData() const;
    QColor getPointColor() const;
    ThemeData themeDataFor(int themeId) const;
    bool isMobile() const;

    // After the next drawn frame, asks the home controller to reload.
    void hotReload();

    // What lives above this layer, installed by the application root: the
    // theme colours of a theme id (from the UI palette) and the reload of the
    // home controller. Until installed, themeDataFor throws and hotReload
    // reloads nothing.
    using ThemeDataProvider = std::function<ThemeData(int themeId)>;
    void setThemeDataProvider(ThemeDataProvider provider) {
        themeDataProvider_ = std::move(provider);
    }
    void setHotReloadHandler(std::function<void()> handler) {
        *hotReloadHandler_ = std::move(handler);
    }
    QFuture<void> initFirebase();

    // Subscribes to the platform's connectivity changes for the rest of the
    // run (once; later calls do nothing). The window asks after its first
    // frame: the platform's watch loads libraries the frame does not need.
    void watchConnectivity();

    PlatformsUtilsImplement& platformsUtils() { return *platformsUtils_; }
    const AppServices& services() const { return services_; }

    // The global handle to the frame's navigator (a page stack of the UI layer).
    static QPointer<QObject>& navigatorState();
    // The analytics service of the default app (null when none is registered).
    std::shared_ptr<engine::AnalyticsService> analytics() const;

private:
    // Box "app" while it is open; null once the store has closed it.
    Box* box() const;
    // Initialises the analytics service with the options, then logs "app_open".
    QFuture<void> startAnalytics(const engine::AnalyticsOptions& options);

    BoxStore& store_;
    AppServices services_;
    std::unique_ptr<PlatformsUtilsImplement> platformsUtils_;
    bool watchingConnectivity_ = false;
    // Keys whose oversized value was reported already.
    mutable QSet<QString> oversizedKeys_;
    ThemeDataProvider themeDataProvider_;
    std::shared_ptr<std::function<void()>> hotReloadHandler_ =
        std::make_shared<std::function<void()>>();
};

}  // namespace quendra
