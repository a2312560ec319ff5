/*
 * Resolves pushed route names to page routes by testing them against URL patterns in a fixed
 * order. It also builds and parses the URL strings of the detail, compare and which-card screens.
 * Each page route's lambda captures a copy of the builder held when the route is resolved, so
 * setting a builder later does not change routes already returned, and an unset builder yields a
 * null page. Home names and tab changes record the current path, which HomeBloc reads on its first
 * init.
 */
#include "route_manager.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include "navigation_log.h"

namespace quendra {
namespace {
// These prefixes are removed from a detail name to recover the card id.
const QString kCardDetailPrefix = QStringLiteral("/card/detail/");
const QString kMyCardDetailPrefix = QStringLiteral("/my/detail/");
}  // namespace

RouteManager::RouteManager()
    : cardDetailPattern_(QStringLiteral("/card/detail/(\\S+)")),
      myCardDetailPattern_(QStringLiteral("/my/detail/(\\S+)")),
      homePattern_(QStringLiteral("/?(\\S+)")),
      myCardPattern_(QStringLiteral("/my?(\\S+)")),
      benefitPattern_(QStringLiteral("/benefit?(\\S+)")),
      settingsPattern_(QStringLiteral("/settings?(\\S+)")),
      webViewPattern_(QStringLiteral("/webview?(\\S+)")),
      cardRecommendPattern_(QStringLiteral("/card/recommend")),
      cardComparePattern_(QStringLiteral("/card/compare(\\?\\S*)?")),
      whichCardPattern_(QStringLiteral("/my/which-card")) {}

// The indexes match the tabs HomeBloc picks: 0 card, 1 my, 2 benefit, 3 settings. The array is
// built once, on the first call.
const std::array<QString, 4>& RouteManager::tabPaths() {
    static const std::array<QString, 4> paths = {QStringLiteral("/card"), QStringLiteral("/my"),
                                                 QStringLiteral("/benefit"),
                                                 QStringLiteral("/settings")};
    return paths;
}

RouteManager::RouteKind RouteManager::routeKindFor(const std::optional<QString>& name) const {
    if (!name || name->isEmpty()) return RouteKind::None;
    // Detail names also match the home pattern (and the my-card one the my-card
    // tab pattern), so the detail tests come first.
    if (isCardDetailURL(*name)) return RouteKind::CardDetail;
    if (isMyCardDetailURL(*name)) return RouteKind::MyCardDetail;
    if (isCardRecommendURL(*name)) return RouteKind::CardRecommend;
    if (isCardCompareURL(*name)) return RouteKind::CardCompare;
    if (isWhichCardURL(*name)) return RouteKind::WhichCard;
    if (isWebViewURL(*name)) return RouteKind::WebView;
    // Home is tested last, so it only gets names that no narrower route claimed.
    if (isHomeURL(*name)) return RouteKind::Home;
    return RouteKind::None;
}

std::optional<PageRoute> RouteManager::getPageRoute(const RouteSettings& settings) {
    switch (routeKindFor(settings.name)) {
        case RouteKind::None:
        case RouteKind::WebView:
            // Web-view names resolve like unknown ones: they get no page route.
            return std::nullopt;
        case RouteKind::CardDetail: {
            // The id is whatever is left after the prefix is removed, so "/card/detail/42" gives
            // "42".
            const QString id = getCardIdFromCardDetailURL(*settings.name);
            // The pushed card model is not carried over: the page loads by id.
            return PageRoute{settings.name, [builder = cardDetailPageBuilder_, id]() -> QWidget* {
                                 return builder ? builder(id) : nullptr;
                             }};
        }
        case RouteKind::MyCardDetail:
            // The card record pushed with the name decides what is shown, not the id.
            return PageRoute{
                std::nullopt,
                [builder = myCardDetailPageBuilder_, argument = settings.arguments]() -> QWidget* {
                    // The pushed argument is copied into the lambda, and the page is built from it
                    // each time the route is shown. This route has no name.
                    return builder ? builder(argument) : nullptr;
                }};
        case RouteKind::CardRecommend:
            return PageRoute{settings.name, [builder = cardRecommendPageBuilder_]() -> QWidget* {
                                 return builder ? builder() : nullptr;
                             }};
        case RouteKind::WhichCard:
            return PageRoute{settings.name, [builder = whichCardPageBuilder_]() -> QWidget* {
                                 return builder ? builder() : nullptr;
                             }};
        case RouteKind::CardCompare: {
            const std::optional<QStringList> ids = getCardIdsFromCardCompareURL(*settings.name);
            // A compare name with unsound ids is logged and gives no route.
            if (!ids) {
                qCDebug(lcNavigation).noquote()
                    << (QStringLiteral("not a comparison: ") + *settings.name);
                return std::nullopt;
            }
            return PageRoute{settings.name,
                             [builder = cardComparePageBuilder_, ids = *ids]() -> QWidget* {
                                 return builder ? builder(ids) : nullptr;
                             }};
        }
        case RouteKind::Home:
            qCDebug(lcNavigation).noquote() << (*settings.name);
            // Home names are the only case in which resolving a route changes state: the name
            // becomes the current path.
            updateCurrentPath(*settings.name);
            return getHomePageRoute();
    }
    // Reached only when the kind holds a value outside the enum.
    return std::nullopt;
}

PageRoute RouteManager::getHomePageRoute() const {
    // The builder is captured now, and each call of the lambda asks it for a new home page.
    return PageRoute{std::nullopt, [builder = homePageBuilder_]() -> QWidget* {
                         return builder ? builder() : nullptr;
                     }};
}

QString RouteManager::getCardIdFromCardDetailURL(const QString& path) const {
    // Every occurrence of the prefix is removed from a copy, so a name without the prefix comes
    // back unchanged.
    return QString(path).remove(kCardDetailPrefix);
}

QString RouteManager::getCardIdFromMyCardDetailURL(const QString& path) const {
    return QString(path).remove(kMyCardDetailPrefix);
}

QString RouteManager::getCardDetailURLString(const QString& cardId) const {
    return cardDetailPattern_.expand(QStringList{cardId});
}

QString RouteManager::getMyCardDetailURLString(const QString& cardId) const {
    return myCardDetailPattern_.expand(QStringList{cardId});
}

QString RouteManager::getCardRecommendURLString() const {
    // The pattern text has no regular-expression specials, so it is the URL itself.
    return cardRecommendPattern_.pattern();
}

QString RouteManager::getWhichCardURLString() const {
    return whichCardPattern_.pattern();
}

QString RouteManager::getCardCompareURLString(const QStringList& cardIds) const {
    // The ids are joined as given, without escaping: {"a", "b"} gives "/card/compare?ids=a,b".
    return QStringLiteral("/card/compare?ids=") + cardIds.join(QLatin1Char(','));
}

std::optional<QStringList> RouteManager::getCardIdsFromCardCompareURL(const QString& path) const {
    static const QString prefix = QStringLiteral("/card/compare?");
    // The pattern also accepts a bare "/card/compare", which has no query and fails the prefix
    // test.
    if (!isCardCompareURL(path) || !path.startsWith(prefix)) return std::nullopt;
    const QUrlQuery query(path.mid(prefix.size()));
    if (!query.hasQueryItem(QStringLiteral("ids"))) return std::nullopt;
    // Percent-encoding is decoded before the split, so "a%2Cb" also yields two ids.
    const QString value = query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded);
    QStringList ids;
    for (const QString& id : value.split(QLatin1Char(','))) {
        // A trailing or doubled comma makes an empty id and rejects the whole list.
        if (id.isEmpty() || id.contains(QRegularExpression(QStringLiteral("\\s"))))
            return std::nullopt;
        // Duplicates are dropped and first order is kept, so "a,b,a" gives a, b and the limit
        // counts only distinct ids.
        if (!ids.contains(id)) ids << id;
    }
    // Four distinct ids exceed kMaxCompareCards and give none.
    if (ids.size() > kMaxCompareCards) return std::nullopt;
    return ids;
}

void RouteManager::onHomeTapChanged(int index) {
    // A negative or too-large index leaves the current path unchanged.
    if (index < 0 || index >= int(tabPaths().size())) return;
    updateCurrentPath(tabPaths()[size_t(index)]);
}

}  // namespace quendra
