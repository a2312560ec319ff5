// The composition root: one of each service for the run, the controllers
// registered for the run and the application frame, rebuilt on every state of
// the home controller. Every piece is handed what it uses from here.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "api_manager.h"
#include "app_frame.h"
#include "app_services.h"
#include "app_utils.h"
#include "bloc_registry.h"
#include "box_store.h"
#include "cache_manager.h"
#include "compare_tray.h"
#include "first_frame_watch.h"
#include "home_tabs.h"
#include "own_card_workflow.h"
#include "route_manager.h"
#include "screen_services.h"
#include "search_context_manager.h"
#include "spending_profile_source.h"

class QWidget;

namespace quendra {

class CardRepository;
class MerchantCategoryTable;
class MyCardRepository;
class NetworkImageService;
class OwnCardRepository;
class OwnCardStore;

class App : public QObject {
    Q_OBJECT
public:
    // The services of a run against the back-end of `settings`; the platform
    // services are those the host registered with `engine` (none when null).
    App(engine::Engine* engine, const DeploymentSettings& settings, QObject* parent = nullptr);
    ~App() override;

    // Opens the local store in `directory`: box "cache", then box "app"; the
    // preferences exist from then on. An unreadable file is moved aside (never
    // deleted) and its box started empty; for a command, which cannot tell the
    // user, an unreadable box "app" fails the open instead and stays as it is.
    // Fails with BoxOpenError, `failedBox` naming the box that could not be opened.
    void openStore(const QString& directory, QString* failedBox = nullptr,
                   AppUtils::RunKind kind = AppUtils::RunKind::Window);
    // What the window says once at start about the store: where an unreadable
    // box "app" was moved; "" when nothing happened.
    QString storeNotice() const;

    // Registers the controllers, plugs every tab page and route into
    // navigation, creates the home controller and shows the frame in the given
    // view. A first route other than "/" is pushed over the home page.
    void build(QWidget* view, const QString& initialRoute = QString());

    BlocRegistry& registry() { return registry_; }
    const AppServices& services() const { return services_; }
    BoxStore& store() { return store_; }
    CacheManager& cache() { return cache_; }
    APIManager& api() { return api_; }
    SearchContextManager& searchContext() { return searchContext_; }
    RouteManager& routes() { return routes_; }
    HomeTabs& homeTabs() { return homeTabs_; }
    // The preferences in box "app"; throws std::logic_error before openStore.
    AppUtils& preferences();
    // The pictures from the network, made on first use.
    NetworkImageService& images();
    // What the screens are handed; needs the preferences.
    ScreenServices screenServices();
    const std::shared_ptr<CardRepository>& repository() const { return repository_; }
    const std::shared_ptr<MyCardRepository>& myCardRepository() const { return myCardRepository_; }
    AppFrame* frame() const { return frame_; }
    // The first frame of the shown page, once build has run; the catalogue's
    // first search, the connectivity watch and the card notices start after it.
    FirstFrameWatch* firstFrame() const { return firstFrame_; }
    // The merchant categories with the user's choices, shared by the screens
    // that sort spending into categories.
    const std::shared_ptr<MerchantCategoryTable>& merchantCategories();
    // The compare tray of the catalogue, read from box "app" on first use.
    CompareTray& compareTray();
    // The user's spending profile for the advisor screens.
    SpendingProfileSource& spendingProfile();
    // The user's own cards, opened on first use beside the boxes; null when
    // the store is not open or the file cannot be used.
    OwnCardStore* ownCards();
    // What the window does with the own cards; null before build.
    OwnCardWorkflow* ownCardWorkflow() const { return ownCardWorkflow_; }
    // The own cards changed, or which cards are shown: the screens about the
    // user's cards load them again.
    void reloadMyCards();
    // Pushes "어떤 카드로?", or puts the focus in its shop field when it is in front.
    void openWhichCard();

private:
    void registerControllers();
    void showStoreNotice(QWidget* view);
    void registerPages();
    // The tray's notices about the user's cards, where the desktop has a tray.
    void startCardNotices(QWidget* window);
    // The page the first frame draws: the shown tab's, or a first route's.
    QWidget* shownPage() const;
    void startAfterFirstFrame();

    AppServices services_;
    BoxStore store_;
    CacheManager cache_{store_};
    APIManager api_;
    SearchContextManager searchContext_;
    RouteManager routes_;
    HomeTabs homeTabs_;
    std::unique_ptr<AppUtils> preferences_;
    QPointer<NetworkImageService> images_;
    std::shared_ptr<CardRepository> repository_;
    // The catalogue search of "내 카드 추가하기", apart from the catalogue tab's.
    SearchContextManager ownCardSearchContext_;
    std::shared_ptr<CardRepository> ownCardSearch_;
    QString documentsDirectory_;
    std::unique_ptr<OwnCardStore> ownCards_;
    bool ownCardsUnusable_ = false;
    std::shared_ptr<MyCardRepository> myCardRepository_;
    QPointer<OwnCardWorkflow> ownCardWorkflow_;
    std::shared_ptr<MerchantCategoryTable> merchantCategories_;
    QPointer<CompareTray> compareTray_;
    QPointer<SpendingProfileSource> spendingProfile_;
    BlocRegistry registry_;
    QPointer<AppFrame> frame_;
    QPointer<FirstFrameWatch> firstFrame_;
};

}  // namespace quendra
