#include "app.h"

#include <QDesktopServices>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "api_manager.h"
#include "app_frame.h"
#include "app_utils.h"
#include "box_store.h"
#include "card_compare_bloc.h"
#include "card_compare_page.h"
#include "card_detail_bloc.h"
#include "card_detail_page.h"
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
#include "route_manager.h"
#include "settings_page.h"
#include "spending_bloc.h"
#include "spending_page.h"
#include "spending_profile_source.h"
#include "theme.h"
#include "uiutils.h"

namespace quendra {
namespace {

// The default browser, for web pages only: another scheme could start a program.
bool openInBrowser(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    return web && QDesktopServices::openUrl(url);
}

}  // namespace

App::App(std::shared_ptr<CardRepository> repository,
         std::shared_ptr<MyCardRepository> myCardRepository, QObject* parent)
    : QObject(parent),
      repository_(std::move(repository)),
      myCardRepository_(std::move(myCardRepository)) {}

App::~App() {
    delete frame_.data();
    registry_.closeAll();
    AppUtils::setHotReloadHandler(nullptr);
}

const std::shared_ptr<MerchantCategoryTable>& App::merchantCategories() {
    // Made on first use: it reads the preferences, which exist once the app runs.
    if (!merchantCategories_)
        merchantCategories_ =
            std::make_shared<MerchantCategoryTable>(MerchantCategoryTable::preferencesStore());
    return merchantCategories_;
}

CompareTray& App::compareTray() {
    if (!compareTray_) compareTray_ = new CompareTray(BoxStore::instance(), this);
    return *compareTray_;
}

SpendingProfileSource& App::spendingProfile() {
    if (!spendingProfile_)
        spendingProfile_ = new SpendingProfileSource(registry_.lookup<SpendingBloc>(), this);
    return *spendingProfile_;
}

namespace {

void pushRoute(const QString& name) {
    if (Navigator* navigator = Navigator::current()) navigator->pushNamed(name);
}

const QString kAddToCompare = QStringLiteral("비교에 담기");

}  // namespace

void App::registerControllers() {
    // Registration order is also the lookup scope order.
    registry_.registerFactory<CatalogBloc>([repository = repository_] {
        auto bloc = std::make_unique<CatalogBloc>(repository);
        bloc->add<CatalogEventInit>();
        return bloc;
    });
    registry_.registerFactory<HomeBloc>([] {
        auto bloc = std::make_unique<HomeBloc>();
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
    registry_.registerFactory<SpendingBloc>(
        [this] { return std::make_unique<SpendingBloc>(myCardRepository_, merchantCategories()); });
    registry_.registerFactory<CardRankingBloc>([] {
        return std::make_unique<CardRankingBloc>(APIManager::shared(),
                                                 AdvisorConversionSettings(BoxStore::instance()));
    });
    registry_.registerFactory<CardCompareBloc>(
        [repository = repository_] { return std::make_unique<CardCompareBloc>(repository); });
}

void App::registerPages() {
    RouteManager& routes = RouteManager::shared();
    routes.setHomePageBuilder(
        [this] { return new HomePage(registry_.lookup<HomeBloc>(), nullptr); });
    routes.setCardDetailPageBuilder([this](const QString& cardId) -> QWidget* {
        auto& bloc = registry_.lookup<CardDetailBloc>();
        bloc.add<CardDetailEventCardSelected>(cardId);
        auto* page = new CardDetailPage(bloc, cardId);
        page->addCardAction(
            {kAddToCompare, [this, page](const CardModel& card) {
                 addToCompareTray(compareTray(), {card.qdCardId, card.qdCardName}, page);
             }});
        return page;
    });
    routes.setCardRecommendPageBuilder([this]() -> QWidget* {
        return new CardRankingPage(registry_.lookup<CardRankingBloc>(), spendingProfile());
    });
    routes.setCardComparePageBuilder([this](const QStringList& ids) -> QWidget* {
        return new CardComparePage(registry_.lookup<CardCompareBloc>(), spendingProfile(), ids);
    });
    HomeTabs::setPageFactory(HomeTabs::kCatalogTab, [this] {
        auto* page = new CatalogPage(registry_.lookup<CatalogBloc>());
        page->addTitleAction(QStringLiteral("card_giftcard"), CardRankingPage::kTitle,
                             [] { pushRoute(RouteManager::shared().getCardRecommendURLString()); });
        page->addRowAction(
            {kAddToCompare, [this, page](const CardModel& card) {
                 addToCompareTray(compareTray(), {card.qdCardId, card.qdCardName}, page);
             }});
        auto* tray = new CompareTrayBar(compareTray());
        connect(tray, &CompareTrayBar::compareRequested, tray, [](const QStringList& ids) {
            pushRoute(RouteManager::shared().getCardCompareURLString(ids));
        });
        page->setBottomBar(tray);
        return page;
    });
    HomeTabs::setPageFactory(HomeTabs::kMyCardTab,
                             [this] { return new MyCardPage(registry_.lookup<MyCardBloc>()); });
    routes.setMyCardDetailPageBuilder([this](const std::any& argument) {
        return MyCardDetailPage::open(
            MyCardDetailPage::Blocs{registry_.lookup<MyCardDetailBloc>(),
                                    registry_.lookup<MyCardBloc>(),
                                    registry_.lookup<MyCardApprovalListBloc>(),
                                    registry_.lookup<MyCardBenefitDetailListBloc>()},
            argument);
    });
    HomeTabs::setPageFactory(HomeTabs::kExpensesTab, [this] {
        auto* page = new SpendingPage(registry_.lookup<SpendingBloc>());
        page->addAction(CardRankingPage::kTitle,
                        [] { pushRoute(RouteManager::shared().getCardRecommendURLString()); });
        return new ExpensesPage(page);
    });
    HomeTabs::setPageFactory(HomeTabs::kSettingsTab,
                             [] { return new SettingsPage(&openInBrowser); });
}

void App::build(QWidget* view, const QString& initialRoute) {
    installThemeColours();
    registerControllers();
    registerPages();
    AppUtils::setHotReloadHandler(
        [this] { registry_.lookup<HomeBloc>().add<HomeEventHotReload>(); });
    HomeBloc& home = registry_.lookup<HomeBloc>();  // the root depends on it

    frame_ = new AppFrame(view);
    if (view->layout()) {
        view->layout()->addWidget(frame_);
    } else {
        (new QVBoxLayout(view))->addWidget(frame_);
    }
    frame_->navigator()->setRouteGenerator([](const RouteSettings& settings) {
        return RouteManager::shared().getPageRoute(settings);
    });
    // The frame is configured before the home page on every home state.
    connect(&home, &BlocBase::stateChanged, frame_, &AppFrame::rebuild);
    frame_->rebuild();
    frame_->navigator()->setHome(new HomePage(home, nullptr));
    new KeyboardShortcuts(view->window(), frame_->navigator(), frame_);
    if (!initialRoute.isEmpty() && initialRoute != QLatin1String("/") &&
        !frame_->navigator()->pushNamed(initialRoute)) {
        // A deep link that names nothing (a malformed comparison, say) leaves
        // the home screen with a word of why.
        UIUtils::instance().showSnackBar(QStringLiteral("열 수 없는 주소입니다: ") + initialRoute);
    }
}

}  // namespace quendra
