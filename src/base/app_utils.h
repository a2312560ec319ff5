// Preferences in box "app", the visual theme made from them, and the app-wide
// handles: the navigator, the reachability checker and analytics.
#pragma once

#include <QColor>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platforms_utils.h"

namespace quendra {

class Box;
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
    // Created on first use, after the boxes are open.
    static AppUtils& shared();
    // Drops the singleton; tests only.
    static void resetForTesting();

    static constexpr const char* keyForThemeId = "keyForThemeId";
    static constexpr const char* keyForUseBottomNavigationBar = "keyForUseBottomNavigationBar";
    static constexpr const char* keyForUsePortraitCardImage = "keyForUsePortraitCardImage";
    static constexpr const char* keyForShouldShownIntroPage3 = "keyForShouldShownIntroPage3";
    // The user's merchant categories on the expenses tab, as a JSON object text.
    static constexpr const char* keyForSpendingCategoryOverrides = "spending_category_overrides";

    int getThemeId() const;
    QFuture<void> setThemeId(int id);
    bool getUseBottomNavigationBar() const;
    QFuture<void> setUseBottomNavigationBar(bool value);
    bool getUsePortraitCardImage() const;
    QFuture<void> setUsePortraitCardImage(bool value);
    QFuture<void> setIntroPageShouldShow();
    // The stored text, "" when absent; the reader decides what a damaged text means.
    QString getSpendingCategoryOverrides() const;
    QFuture<void> setSpendingCategoryOverrides(const QString& json);

    ThemeData getThemeData() const;
    QColor getPointColor() const;
    static ThemeData themeDataFor(int themeId);
    bool isMobile() const;

    // After the next drawn frame, asks the home controller to reload.
    void hotReload();

    // What lives above this layer, installed by the application root: the
    // theme colours of a theme id (from the UI palette) and the reload of the
    // home controller. Until installed, themeDataFor throws and hotReload
    // reloads nothing.
    using ThemeDataProvider = std::function<ThemeData(int themeId)>;
    static void setThemeDataProvider(ThemeDataProvider provider);
    static void setHotReloadHandler(std::function<void()> handler);
    QFuture<void> initFirebase();

    PlatformsUtilsImplement& platformsUtils() { return *platformsUtils_; }

    // The global handle to the frame's navigator (a page stack of the UI layer).
    static QPointer<QObject>& naviagatorState();
    // The analytics service of the default app (null when none is registered).
    static std::shared_ptr<engine::AnalyticsService> analytics();

private:
    AppUtils();
    // Box "app" while it is open; null once the store has closed it.
    Box* box() const;

    std::unique_ptr<PlatformsUtilsImplement> platformsUtils_;
};

}  // namespace quendra
