/*
 * Puts the application together. App owns the store, the API client, the card repositories and a
 * registry of controller factories, and makes shared services such as images, the category table,
 * the compare tray and the spending profile on first use. The calls must come in order: openStore
 * opens the boxes and creates the preferences, then build registers controllers and pages, makes
 * the frame, home page, shortcuts and own-card workflow, and pushes an initial route. The
 * catalogue search, connectivity watching and card notices wait until the first frame. The
 * destructor removes the workflow and frame before closing controllers and the services they use.
 */
#include "app.h"

#include <QDesktopServices>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "advisor_conversions.h"
#include "api_manager.h"
#include "app_frame.h"
#include "app_utils.h"
#include "box_store.h"
#include "card_compare_bloc.h"
#include "card_compare_page.h"
#include "card_detail_bloc.h"
#include "card_detail_page.h"
#include "card_notice_tray.h"
#include "card_ranking_bloc.h"
#include "card_ranking_page.h"
#include "card_repository.h"
#include "catalog_bloc.h"
#include "catalog_page.h"
#include "compare_tray.h"
#include "compare_tray_bar.h"
#include "expenses_page.h"
#include "home_page.h"
#include "home_tabs.h"
#include "keyboard_shortcuts.h"
#include "merchant_category.h"
#include "my_card_bloc.h"
#include "my_card_detail_bloc.h"
#include "my_card_detail_page.h"
#include "my_card_list_bloc.h"
#include "my_card_page.h"
#include "my_card_repository.h"
#include "navigator.h"
#include "network_image_service.h"
#include "own_card_repository.h"
#include "own_card_store.h"
#include "own_card_workflow.h"
#include "route_manager.h"
#include "settings_page.h"
#include "spending_bloc.h"
#include "spending_page.h"
#include "spending_profile_source.h"
#include "startup_trace.h"
#include "statement_drop_target.h"
#include "theme.h"
#include "uiutils.h"
#include "web_address.h"
#include "which_card_bloc.h"
#include "which_card_page.h"
#include "which_card_source.h"

namespace quendra {
namespace {

// The default browser, for web pages only: another scheme could start a program.
bool openInBrowser(const QUrl& url) {
    return engine::isWebAddress(url) && QDesktopServices::openUrl(url);
}

}  // namespace

// The lambdas handed to the own-card repository capture this and run only when called. Until
// openStore, the sample-card flag reads false because preferences_ is still null.
App::App(engine::Engine* engine, const DeploymentSettings& settings, QObject* parent)
    : QObject(parent),
      services_(engine),
      api_(settings, cache_),
      repository_(std::make_shared<CardRepository>(api_, searchContext_)),
      ownCardSearch_(std::make_shared<CardRepository>(api_, ownCardSearchContext_)),
      myCardRepository_(std::make_shared<OwnCardRepository>(
          api_, [this] { return ownCards(); },
          [this] { return preferences_ && preferences_->getShowSampleCards(); }, repository_,
          OwnCardRepository::Pricing{
              [this]() -> MerchantClassFunction {
                  // Each call builds a classifier that holds the table by shared pointer, so the
                  // table lives as long as the classifier. Making the table needs the preferences,
                  // so pricing must not run before openStore.
                  return [categories = merchantCategories()](const QString& merchant) {
                      return categories->classOf(merchant);
                  };
              },
              [this] { return AdvisorConversionSettings(store_).read(); }})) {}

App::~App() {
    // Its dialogs, its drop target and the window's hooks go with it.
    delete ownCardWorkflow_.data();
    delete frame_.data();
    // Controllers are closed only after the frame and workflow, whose pages and dialogs refer to
    // them, are gone.
    registry_.closeAll();
    // What hangs on the services goes before them.
    delete compareTray_.data();
    delete spendingProfile_.data();
    delete images_.data();
}

// Opens the cache box, then the app box. opening names the box in progress, so a failure in the
// second box reports "app" through failedBox before rethrowing.
void App::openStore(const QString& directory, QString* failedBox, AppUtils::RunKind kind) {
    store_.init(directory);
    QString opening = QStringLiteral("cache");
    try {
        // result() waits for the open to finish and rethrows its failure. The cache may always be
        // recreated, while the app box may be recreated only in a window run.
        store_.openBox(opening, /*recreatable=*/true).result();
        cache_.limitBox();
        opening = QStringLiteral("app");
        // The preferences box is small: every page is read, so that damage
        // shows now rather than as settings that quietly fall back.
        store_
            .openBox(opening, /*recreatable=*/kind == AppUtils::RunKind::Window,
                     Box::OpenCheck::Content)
            .result();
    } catch (const BoxOpenError&) {
        if (failedBox) *failedBox = opening;
        throw;
    }
    // Created only after both boxes open. After a failed open preferences_ stays null, and
    // preferences() keeps throwing.
    preferences_ = std::make_unique<AppUtils>(store_, services_, kind);
    documentsDirectory_ = directory;
    // The online check holds a plain pointer to the preferences, which App owns.
    api_.setOnlineCheck(
        [preferences = preferences_.get()] { return preferences->platformsUtils().isOnline(); });
}

QString App::storeNotice() const {
    for (const BoxStore::SetAsideFile& file : store_.setAsideFiles()) {
        // Only the first set-aside file of the app box is reported. An empty result means there is
        // nothing to tell, which showStoreNotice checks.
        if (file.boxName != QLatin1String("app")) continue;  // a cache is refilled unnoticed
        return QStringLiteral(
                   "설정 파일을 읽을 수 없어 기본 설정으로 시작했어요. 이전 파일은 \"%1\"(으)로 "
                   "옮겨 두었어요.")
            .arg(QDir::toNativeSeparators(file.movedTo));
    }
    return {};
}

AppUtils& App::preferences() {
    // Anything made from the preferences, such as the category table, screen services and page
    // builders, inherits this precondition.
    if (!preferences_) throw std::logic_error("the preferences exist once the store is open");
    return *preferences_;
}

NetworkImageService& App::images() {
    // Made on first call with App as parent. The destructor deletes it explicitly, after what
    // depends on it.
    if (!images_)
        images_ =
            new NetworkImageService(NetworkImageService::defaultCacheDirectory(services_), this);
    return *images_;
}

// Each call returns a fresh value and forces the image service into existence.
ScreenServices App::screenServices() {
    return ScreenServices{preferences(), images(), routes_};
}

const std::shared_ptr<MerchantCategoryTable>& App::merchantCategories() {
    // Made on first use: it reads the preferences, which exist once the store is open.
    if (!merchantCategories_)
        merchantCategories_ = std::make_shared<MerchantCategoryTable>(
            MerchantCategoryTable::preferencesStore(preferences()));
    return merchantCategories_;
}

CompareTray& App::compareTray() {
    // Made on first use, parented to App, and deleted in the destructor before the images.
    if (!compareTray_) compareTray_ = new CompareTray(store_, this);
    return *compareTray_;
}

SpendingProfileSource& App::spendingProfile() {
    // Looks up SpendingBloc, so registerControllers must have run first.
    if (!spendingProfile_)
        spendingProfile_ = new SpendingProfileSource(registry_.lookup<SpendingBloc>(), this);
    return *spendingProfile_;
}

OwnCardStore* App::ownCards() {
    // Returns without trying when the store is already open, failed earlier in this run, or has no
    // directory yet because openStore has not run. The last two cases give null.
    if (ownCards_ || ownCardsUnusable_ || documentsDirectory_.isEmpty()) return ownCards_.get();
    try {
        ownCards_ = std::make_unique<OwnCardStore>(documentsDirectory_);
    } catch (const OwnCardStoreError& error) {
        // A file of a newer version: left as it is; the sample cards show.
        ownCardsUnusable_ = true;
        // The failure is only logged. ownCardsUnusable_ stops any retry for the rest of the run.
        std::fprintf(stderr, "Quendra: %s\n", error.what());
    }
    return ownCards_.get();
}

void App::reloadMyCards() {
    // A controller that has not loaded yet loads when its tab is first shown.
    MyCardBloc& myCards = registry_.lookup<MyCardBloc>();
    if (!dynamic_cast<const MyCardStateInit*>(myCards.state().get()))
        myCards.add<MyCardEventLatestMonthWanted>();
    // The expenses controller is reloaded under the same rule. SpendingProfileSource keeps its
    // Ready profile during that reload.
    SpendingBloc& spending = registry_.lookup<SpendingBloc>();
    if (!dynamic_cast<const SpendingStateInit*>(spending.state().get()))
        spending.add<SpendingEventLoad>();
}

namespace {

void pushRoute(const QString& name) {
    // Does nothing when no navigator is current.
    if (Navigator* navigator = Navigator::current()) navigator->pushNamed(name);
}

const QString kAddToCompare = QStringLiteral("비교에 담기");

}  // namespace

void App::registerControllers() {
    // Registration order is also the lookup scope order.
    // Its first search starts after the first frame (startAfterFirstFrame).
    registry_.registerFactory<CatalogBloc>(
        [repository = repository_] { return std::make_unique<CatalogBloc>(repository); });
    // The home controller receives its Init event when the registry first makes it.
    registry_.registerFactory<HomeBloc>([this] {
        auto bloc = std::make_unique<HomeBloc>(routes_);
        bloc->add<HomeEventInit>();
        return bloc;
    });
    registry_.registerFactory<MyCardDetailBloc>(
        [] { return std::make_unique<MyCardDetailBloc>(); });
    registry_.registerFactory<MyCardApprovalListBloc>(
        [] { return std::make_unique<MyCardApprovalListBloc>(); });
    registry_.registerFactory<MyCardBenefitListBloc>(
        [] { return std::make_unique<MyCardBenefitListBloc>(); });
    registry_.registerFactory<MyCardBenefitDetailListBloc>(
        [] { return std::make_unique<MyCardBenefitDetailListBloc>(); });
    registry_.registerFactory<MyCardBloc>(
        [repository = myCardRepository_] { return std::make_unique<MyCardBloc>(repository); });
    registry_.registerFactory<CardDetailBloc>(
        [repository = repository_] { return std::make_unique<CardDetailBloc>(repository); });
    // The expenses tab values points and miles as the ranking does.
    static_assert(RewardWonValues{}.pointValue == AdvisorConversions::kDefaultPointValue &&
                  RewardWonValues{}.mileValue == AdvisorConversions::kDefaultMileValue);
    // Point and mile values are read from the settings on each call, so a changed setting applies
    // to the next computation.
    registry_.registerFactory<SpendingBloc>([this] {
        return std::make_unique<SpendingBloc>(myCardRepository_, merchantCategories(), [this] {
            const AdvisorConversions conversions = AdvisorConversionSettings(store_).read();
            return RewardWonValues{conversions.pointValue, conversions.mileValue};
        });
    });
    registry_.registerFactory<CardRankingBloc>([this] {
        return std::make_unique<CardRankingBloc>(api_, AdvisorConversionSettings(store_));
    });
    registry_.registerFactory<CardCompareBloc>(
        [repository = repository_] { return std::make_unique<CardCompareBloc>(repository); });
    registry_.registerFactory<WhichCardBloc>([this] {
        // Each WhichCardBloc gets its own source, kept alive by the load function that captures
        // it.
        auto source = std::make_shared<WhichCardSource>(myCardRepository_, repository_);
        return std::make_unique<WhichCardBloc>(
            [source] { return source->load(); },
            [categories = merchantCategories()](const QString& merchant) {
                return categories->classOf(merchant);
            },
            [this] { return AdvisorConversionSettings(store_).read(); });
    });
}

void App::registerPages() {
    RouteManager& routes = routes_;
    // Computed once. Every builder below captures this copy, so registering pages already needs
    // the preferences and creates the image service.
    const ScreenServices screens = screenServices();
    routes.setHomePageBuilder([this] {
        return new HomePage(registry_.lookup<HomeBloc>(), homeTabs_, preferences(), nullptr);
    });
    routes.setCardDetailPageBuilder([this, screens](const QString& cardId) -> QWidget* {
        auto& bloc = registry_.lookup<CardDetailBloc>();
        // The card is selected on the shared controller before its page is built.
        bloc.add<CardDetailEventCardSelected>(cardId);
        auto* page = new CardDetailPage(bloc, screens, cardId);
        page->addCardAction(
            {kAddToCompare, [this, page](const CardModel& card) {
                 addToCompareTray(compareTray(), {card.qdCardId, card.qdCardName}, page);
             }});
        return page;
    });
    routes.setCardRecommendPageBuilder([this, screens]() -> QWidget* {
        return new CardRankingPage(registry_.lookup<CardRankingBloc>(), spendingProfile(), screens);
    });
    routes.setCardComparePageBuilder([this, screens](const QStringList& ids) -> QWidget* {
        return new CardComparePage(registry_.lookup<CardCompareBloc>(), spendingProfile(), screens,
                                   AdvisorConversionSettings(store_), ids);
    });
    homeTabs_.setPageFactory(HomeTabs::kCatalogTab, [this, screens] {
        auto* page = new CatalogPage(registry_.lookup<CatalogBloc>(), screens);
        page->addTitleAction(QStringLiteral("card_giftcard"), CardRankingPage::kTitle,
                             [this] { pushRoute(routes_.getCardRecommendURLString()); });
        page->addRowAction(
            {kAddToCompare, [this, page](const CardModel& card) {
                 addToCompareTray(compareTray(), {card.qdCardId, card.qdCardName}, page);
             }});
        auto* tray = new CompareTrayBar(compareTray());
        connect(tray, &CompareTrayBar::compareRequested, tray, [this](const QStringList& ids) {
            pushRoute(routes_.getCardCompareURLString(ids));
        });
        page->setBottomBar(tray);
        return page;
    });
    homeTabs_.setPageFactory(HomeTabs::kMyCardTab, [this, screens] {
        auto* page = new MyCardPage(registry_.lookup<MyCardBloc>(), screens);
        // The workflow is created later in build, so these handlers check for it at call time.
        page->setAddCardHandler([this] {
            if (ownCardWorkflow_) ownCardWorkflow_->addCard();
        });
        page->setCardMenuHandler([this](const MyCardPtr& card, const QPoint& at) {
            if (ownCardWorkflow_) ownCardWorkflow_->showCardMenu(card->ownCardId, at);
        });
        page->addHeaderAction(WhichCardPage::kTitle, [this] { openWhichCard(); });
        return page;
    });
    routes.setWhichCardPageBuilder([this, screens]() -> QWidget* {
        return new WhichCardPage(registry_.lookup<WhichCardBloc>(), screens);
    });
    routes.setMyCardDetailPageBuilder([this, screens](const std::any& argument) {
        return MyCardDetailPage::open(
            MyCardDetailPage::Blocs{registry_.lookup<MyCardDetailBloc>(),
                                    registry_.lookup<MyCardBloc>(),
                                    registry_.lookup<MyCardApprovalListBloc>(),
                                    registry_.lookup<MyCardBenefitDetailListBloc>()},
            screens, argument);
    });
    homeTabs_.setPageFactory(HomeTabs::kExpensesTab, [this] {
        // The spending page is shown inside ExpensesPage, which is what the tab receives.
        auto* page = new SpendingPage(registry_.lookup<SpendingBloc>(), preferences());
        page->addAction(CardRankingPage::kTitle,
                        [this] { pushRoute(routes_.getCardRecommendURLString()); });
        return new ExpensesPage(preferences(), page);
    });
    homeTabs_.setPageFactory(HomeTabs::kSettingsTab, [this] {
        auto* page = new SettingsPage(preferences(), &openInBrowser);
        // Switching sample cards reloads the card and expense controllers that have already
        // loaded.
        connect(page, &SettingsPage::sampleCardsToggled, this, [this] { reloadMyCards(); });
        page->addSection([this] {
            return buildCardNoticeSection(CardNoticeStore(store_),
                                          preferences().getThemeData().primary);
        });
        return page;
    });
}

QWidget* App::shownPage() const {
    // Without a frame there is no page on screen, and null is returned.
    QWidget* top = frame_ ? frame_->navigator()->currentWidget() : nullptr;
    auto* home = qobject_cast<HomePage*>(top);
    // A first route other than a tab opens over the home screen.
    if (!home) return top;
    HomeShell* shell = home->shell();
    // When home is on top, this gives the shell's shown tab page, or null while no tab is shown.
    return shell && shell->shownIndex() >= 0 ? shell->pageStack()->currentWidget() : nullptr;
}

void App::startAfterFirstFrame() {
    // The first frame shows the catalogue loading; the search itself (the
    // response cache, the signed request, TLS) is no part of it.
    registry_.lookup<CatalogBloc>().add<CatalogEventInit>();
    preferences().watchConnectivity();
    // Card notices need the frame's window, so they start only when a frame exists.
    if (frame_) startCardNotices(frame_->window());
}

void App::startCardNotices(QWidget* window) {
    // A separate source from the WhichCardBloc's. The notices load only its held cards.
    auto source = std::make_shared<WhichCardSource>(myCardRepository_, repository_);
    CardNoticeWatcher::Hooks hooks;
    hooks.load = [source] {
        return source->load().then([](const WhichCardData& data) { return data.heldCards; });
    };
    hooks.today = [] { return localToday(); };
    // The tray is parented to the frame and goes with it. Opening one of its notices opens the
    // which-card page.
    auto* notices = new CardNoticeTray(
        CardNoticeStore(store_), std::move(hooks), window, [this] { openWhichCard(); }, frame_);
    notices->start();
}

void App::openWhichCard() {
    // Without a frame, whichever navigator is current is used. With neither, nothing happens.
    Navigator* navigator = frame_ ? frame_->navigator() : Navigator::current();
    if (!navigator) return;
    // Open already: back to its shop field rather than a second page.
    if (auto* open = qobject_cast<WhichCardPage*>(navigator->currentWidget())) {
        open->shopField()->setFocus(Qt::ShortcutFocusReason);
        open->shopField()->selectAll();
        return;
    }
    navigator->pushNamed(routes_.getWhichCardURLString());
}

void App::showStoreNotice(QWidget* view) {
    const QString notice = storeNotice();
    if (notice.isEmpty()) return;
    // The notice is also written to stderr.
    std::fprintf(stderr, "Quendra: %s\n", qPrintable(notice));
    // Over the window, once this run; the file's path is plain text.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("설정을 초기화했어요"), notice,
                                QMessageBox::Ok, view);
    box->setObjectName(QStringLiteral("StoreNotice"));
    box->setTextFormat(Qt::PlainText);
    // The box deletes itself once closed. open() shows it window-modal and returns at once, so
    // build continues.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void App::build(QWidget* view, const QString& initialRoute) {
    using engine::StartupTrace;
    // The theme colours are installed before any controller or page exists.
    installThemeColours(preferences());
    registerControllers();
    registerPages();
    preferences().setHotReloadHandler(
        [this] { registry_.lookup<HomeBloc>().add<HomeEventHotReload>(); });
    // The lookup makes the home controller now, which sends its Init event.
    HomeBloc& home = registry_.lookup<HomeBloc>();  // the root depends on it
    StartupTrace::mark("controllers and pages registered");

    frame_ = new AppFrame(preferences(), view);
    // An existing layout on the view is reused. Otherwise a new vertical layout is created for the
    // frame.
    if (view->layout()) {
        view->layout()->addWidget(frame_);
    } else {
        (new QVBoxLayout(view))->addWidget(frame_);
    }
    frame_->navigator()->setRouteGenerator(
        [this](const RouteSettings& settings) { return routes_.getPageRoute(settings); });
    // The frame is configured before the home page on every home state.
    connect(&home, &BlocBase::stateChanged, frame_, &AppFrame::rebuild);
    // The frame is built once here for the current home state. Later home states rebuild it
    // through the connection above.
    frame_->rebuild();
    StartupTrace::mark("frame built, theme applied");
    frame_->navigator()->setHome(new HomePage(home, homeTabs_, preferences(), nullptr));
    StartupTrace::mark("home page built");
    // The tab pages are made when first shown; the catalogue controller is made
    // with the home screen, and its first search starts after the first frame
    // whichever tab that shows.
    registry_.lookup<CatalogBloc>();
    // Watches for the first frame, using shownPage to find the page on screen. Its done signal
    // starts the deferred work.
    firstFrame_ = new FirstFrameWatch([this] { return shownPage(); }, this);
    connect(firstFrame_, &FirstFrameWatch::done, this, &App::startAfterFirstFrame);
    auto* keys = new KeyboardShortcuts(view->window(), frame_->navigator(), homeTabs_, frame_);
    // Ctrl+K opens the which-card page, or returns focus to it when it is already open.
    keys->addControlKey(Qt::Key_K, [this] { openWhichCard(); });
    ownCardWorkflow_ =
        new OwnCardWorkflow([this] { return ownCards(); }, ownCardSearch_, view->window());
    // Adding or changing own cards reloads the card and expense controllers.
    connect(ownCardWorkflow_, &OwnCardWorkflow::cardsChanged, this, &App::reloadMyCards);
    auto* drops = new StatementDropTarget(view->window(), [this](const QStringList& files) {
        if (ownCardWorkflow_) ownCardWorkflow_->importDropped(files);
    });
    // Parenting the drop target to the workflow makes the destructor's first delete remove it too.
    drops->setParent(ownCardWorkflow_);
    showStoreNotice(view);
    // An empty route and "/" both mean the home screen, so nothing is pushed for them.
    if (!initialRoute.isEmpty() && initialRoute != QLatin1String("/") &&
        !frame_->navigator()->pushNamed(initialRoute)) {
        // A deep link that names nothing (a malformed comparison, say) leaves
        // the home screen with a word of why.
        UIUtils::showSnackBar(frame_->navigator(),
                              QStringLiteral("열 수 없는 주소입니다: ") + initialRoute);
    }
}

}  // namespace quendra
