/*
 * Maps route names to page routes through a single shared instance. UrlPattern tests each name to
 * find its kind. Card-detail ids are cut out of the name by prefix, and detail URLs are rebuilt by
 * expanding the same patterns. Home routes and tab taps update the current path. The page builders
 * are held as members and copied into each route's lambda when the route is made.
 */
#include "navigation/route_manager.h"

#include "base/logger_utils.h"

namespace quendra {
namespace {
// Used only to strip the id off a detail name; they must stay equal to the literal start of the
// matching patterns.
const QString kCardDetailPrefix = QStringLiteral("/card/detail/");
const QString kMyCardDetailPrefix = QStringLiteral("/my/detail/");
}  // namespace

RouteManager& RouteManager::shared() {
    static RouteManager instance;
    return instance;
}

RouteManager::RouteManager()
    : cardDetailPattern_(QStringLiteral("/card/detail/(\\S+)")),
      myCardDetailPattern_(QStringLiteral("/my/detail/(\\S+)")),
      homePattern_(QStringLiteral("/?(\\S+)")),
      myCardPattern_(QStringLiteral("/my?(\\S+)")),
      benefitPattern_(QStringLiteral("/benefit?(\\S+)")),
      settingsPattern_(QStringLiteral("/settings?(\\S+)")),
      webViewPattern_(QStringLiteral("/webview?(\\S+)")) {}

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
    if (isWebViewURL(*name)) return RouteKind::WebView;
    if (isHomeURL(*name)) return RouteKind::Home;
    return RouteKind::None;
}

std::optional<PageRoute> RouteManager::getPageRoute(const RouteSettings& settings) {
    // WebView names are recognised but given no page here, the same as unknown names.
    switch (routeKindFor(settings.name)) {
        case RouteKind::None:
        case RouteKind::WebView:
            return std::nullopt;
        case RouteKind::CardDetail: {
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
                    return builder ? builder(argument) : nullptr;
                }};
        case RouteKind::Home:
            // The current path is updated before the route is built, so it already names the
            // requested route when the page is made.
            LoggerUtils::shared().d(*settings.name);
            updateCurrentPath(*settings.name);
            return getHomePageRoute();
    }
    return std::nullopt;
}

PageRoute RouteManager::getHomePageRoute() const {
    return PageRoute{std::nullopt, [builder = homePageBuilder_]() -> QWidget* {
                         return builder ? builder() : nullptr;
                     }};
}

QString RouteManager::getCardIdFromCardDetailURL(const QString& path) const {
    // QString::remove drops every occurrence of the prefix, so "/card/detail/42" gives "42".
    return QString(path).remove(kCardDetailPrefix);
}

QString RouteManager::getCardIdFromMyCardDetailURL(const QString& path) const {
    return QString(path).remove(kMyCardDetailPrefix);
}

QString RouteManager::getCardDetailURLString(const QString& cardId) const {
    // For example, "42" expands to "/card/detail/42"; the `\S+` inside the group is replaced by
    // the id.
    return cardDetailPattern_.expand(QStringList{cardId});
}

QString RouteManager::getMyCardDetailURLString(const QString& cardId) const {
    return myCardDetailPattern_.expand(QStringList{cardId});
}

void RouteManager::onHomeTapChanged(int index) {
    // Indexes outside the four tab paths are ignored and leave the current path as it was.
    if (index < 0 || index >= int(tabPaths().size())) return;
    updateCurrentPath(tabPaths()[size_t(index)]);
}

void RouteManager::resetForTesting() {
    currentPath_ = QStringLiteral("/");
    homePageBuilder_ = nullptr;
    cardDetailPageBuilder_ = nullptr;
    myCardDetailPageBuilder_ = nullptr;
}

}  // namespace quendra
