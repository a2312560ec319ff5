#include "app/app.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "backend/card_repository.h"
#include "catalog/card_detail_bloc.h"
#include "catalog/card_detail_page.h"
#include "catalog/catalog_bloc.h"
#include "catalog/catalog_page.h"
#include "mycard/my_card_approval_list_bloc.h"
#include "mycard/my_card_benefit_detail_list_bloc.h"
#include "mycard/my_card_benefit_list_bloc.h"
#include "mycard/my_card_bloc.h"
#include "mycard/my_card_detail_bloc.h"
#include "mycard/my_card_detail_page.h"
#include "mycard/my_card_page.h"
#include "navigation/home_bloc.h"
#include "navigation/home_page.h"
#include "navigation/route_manager.h"
#include "ui/app_frame.h"

namespace quendra {

App::App(std::shared_ptr<CardRepository> repository, QObject* parent)
    : QObject(parent), repository_(std::move(repository)) {}

App::~App() {
    delete frame_.data();
    registry_.closeAll();
    if (BlocRegistry::scope() == &registry_) BlocRegistry::setScope(nullptr);
}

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
        [repository = repository_] { return std::make_unique<MyCardBloc>(repository); });
    registry_.registerFactory<CardDetailBloc>(
        [repository = repository_] { return std::make_unique<CardDetailBloc>(repository); });
    // Pages that come with these controllers: the detail routes and tabs 0 and 1.
    CardDetailPage::registerRoute();
    MyCardDetailPage::registerRoute();
    CatalogPage::registerTab();
    MyCardPage::registerTab();
}

void App::build(QWidget* view, const QString& initialRoute) {
    registerControllers();
    BlocRegistry::setScope(&registry_);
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
    if (!initialRoute.isEmpty() && initialRoute != QLatin1String("/")) {
        frame_->navigator()->pushNamed(initialRoute);
    }
}

}  // namespace quendra
