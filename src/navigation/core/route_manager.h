// The application's route names: their patterns, the page for each pushed
// name, the URL builders for detail screens and the current home path.
#pragma once

#include <QString>
#include <QStringList>
#include <any>
#include <array>
#include <functional>
#include <optional>

#include "route.h"
#include "url_pattern.h"

namespace quendra {

class RouteManager {
public:
    RouteManager();
    RouteManager(const RouteManager&) = delete;
    RouteManager& operator=(const RouteManager&) = delete;

    // What a pushed name resolves to, in the order the tests are made.
    enum class RouteKind {
        None,
        CardDetail,
        MyCardDetail,
        CardRecommend,
        CardCompare,
        WhichCard,
        WebView,
        Home
    };

    // At most this many cards are compared side by side.
    static constexpr int kMaxCompareCards = 3;

    // Page builders of the routes. The detail screens belong to their own
    // features and plug themselves in; a builder receives what the route
    // carries (the card id, or the pushed argument) and returns the new page.
    using HomePageBuilder = std::function<QWidget*()>;
    using CardDetailPageBuilder = std::function<QWidget*(const QString& cardId)>;
    using MyCardDetailPageBuilder = std::function<QWidget*(const std::any& argument)>;
    using CardRecommendPageBuilder = std::function<QWidget*()>;
    using CardComparePageBuilder = std::function<QWidget*(const QStringList& cardIds)>;
    using WhichCardPageBuilder = std::function<QWidget*()>;

    void setHomePageBuilder(HomePageBuilder builder) { homePageBuilder_ = std::move(builder); }
    bool hasHomePageBuilder() const { return bool(homePageBuilder_); }
    void setCardDetailPageBuilder(CardDetailPageBuilder builder) {
        cardDetailPageBuilder_ = std::move(builder);
    }
    void setMyCardDetailPageBuilder(MyCardDetailPageBuilder builder) {
        myCardDetailPageBuilder_ = std::move(builder);
    }

    void setCardRecommendPageBuilder(CardRecommendPageBuilder builder) {
        cardRecommendPageBuilder_ = std::move(builder);
    }
    void setCardComparePageBuilder(CardComparePageBuilder builder) {
        cardComparePageBuilder_ = std::move(builder);
    }

    void setWhichCardPageBuilder(WhichCardPageBuilder builder) {
        whichCardPageBuilder_ = std::move(builder);
    }

    RouteKind routeKindFor(const std::optional<QString>& name) const;
    // The page route for a pushed name, or none. A home name becomes the current path.
    std::optional<PageRoute> getPageRoute(const RouteSettings& settings);
    // An unnamed route whose page is a new home screen.
    PageRoute getHomePageRoute() const;

    bool isCardDetailURL(const QString& path) const { return cardDetailPattern_.matches(path); }
    bool isMyCardDetailURL(const QString& path) const { return myCardDetailPattern_.matches(path); }
    bool isHomeURL(const QString& path) const { return homePattern_.matches(path); }
    bool isMyCardURL(const QString& path) const { return myCardPattern_.matches(path); }
    bool isBenefitURL(const QString& path) const { return benefitPattern_.matches(path); }
    bool isSettingsURL(const QString& path) const { return settingsPattern_.matches(path); }
    bool isCardRecommendURL(const QString& path) const {
        return cardRecommendPattern_.matches(path);
    }
    // "/card/compare" with or without a query; whether its ids are sound is
    // getCardIdsFromCardCompareURL's to say.
    bool isCardCompareURL(const QString& path) const { return cardComparePattern_.matches(path); }
    bool isWhichCardURL(const QString& path) const { return whichCardPattern_.matches(path); }
    bool isWebViewURL(const QString& path) const { return webViewPattern_.matches(path); }

    QString getCardIdFromCardDetailURL(const QString& path) const;
    QString getCardIdFromMyCardDetailURL(const QString& path) const;
    QString getCardDetailURLString(const QString& cardId) const;
    // "/card/recommend"
    QString getCardRecommendURLString() const;
    // "/card/compare?ids=ID1,ID2,ID3"
    QString getCardCompareURLString(const QStringList& cardIds) const;
    // The ids of "/card/compare?ids=ID1,ID2", duplicates dropped; none when the
    // name is no compare name, has no ids, an empty or blank id, or more than
    // three different ids.
    std::optional<QStringList> getCardIdsFromCardCompareURL(const QString& path) const;
    QString getMyCardDetailURLString(const QString& cardId) const;
    // "/my/which-card"
    QString getWhichCardURLString() const;

    // Records the path of tab 0..3; any other index changes nothing.
    void onHomeTapChanged(int index);
    void updateCurrentPath(const QString& path) { currentPath_ = path; }
    const QString& currentPath() const { return currentPath_; }

    // The path of each home tab, by index.
    static const std::array<QString, 4>& tabPaths();

private:
    QString currentPath_ = QStringLiteral("/");
    UrlPattern cardDetailPattern_;
    UrlPattern myCardDetailPattern_;
    UrlPattern homePattern_;
    UrlPattern myCardPattern_;
    UrlPattern benefitPattern_;
    UrlPattern settingsPattern_;
    UrlPattern webViewPattern_;
    UrlPattern cardRecommendPattern_;
    UrlPattern cardComparePattern_;
    UrlPattern whichCardPattern_;

    HomePageBuilder homePageBuilder_;
    CardDetailPageBuilder cardDetailPageBuilder_;
    MyCardDetailPageBuilder myCardDetailPageBuilder_;
    CardRecommendPageBuilder cardRecommendPageBuilder_;
    CardComparePageBuilder cardComparePageBuilder_;
    WhichCardPageBuilder whichCardPageBuilder_;
};

}  // namespace quendra
