#include "my_card_bloc.h"

#include "logger_utils.h"
#include "my_card_repository.h"

namespace quendra {

MyCardBloc::MyCardBloc(std::shared_ptr<MyCardRepository> repository, QObject* parent)
    : Bloc(QStringLiteral("MyCardBloc"),
           std::make_shared<MyCardStateInit>(std::make_shared<MyCardPageModel>()), parent),
      repository_(std::move(repository)) {
    on<MyCardEventMonthChanged>(
        [this](const std::shared_ptr<const MyCardEventMonthChanged>& event,
               const EmitterPtr& emitter) { _monthChanged(*event, emitter); });
    on<MyCardEventLoadDetailInfo>(
        [this](const std::shared_ptr<const MyCardEventLoadDetailInfo>& event,
               const EmitterPtr& emitter) { _loadDeatailInfo(event->card, emitter); });
    on<MyCardEventRetryDetailInfo>(
        [this](const std::shared_ptr<const MyCardEventRetryDetailInfo>& event,
               const EmitterPtr& emitter) { _retryDetailInfo(event->card, emitter); });
    on<MyCardEventInit>([this](const std::shared_ptr<const MyCardEventInit>&,
                               const EmitterPtr& emitter) { _init(emitter); });
    on<MyCardEventLoading>([this](const std::shared_ptr<const MyCardEventLoading>&,
                                  const EmitterPtr& emitter) { _loading(emitter); });
    on<MyCardEventLoaded>([this](const std::shared_ptr<const MyCardEventLoaded>&,
                                 const EmitterPtr& emitter) { _loaded(emitter); });
}

void MyCardBloc::_monthChanged(const MyCardEventMonthChanged& event, const EmitterPtr& emitter) {
    pageModel_->year = event.year;
    pageModel_->month = event.month;
    (*emitter)(std::make_shared<MyCardStateYearMonthChanged>(std::make_shared<MyCardPageModel>(),
                                                             event.year, event.month));
    (*emitter)(std::make_shared<MyCardStateLoading>(pageModel_));
    repository_->loadMyCard()
        .then(this,
              [this, emitter](const QList<MyCardPtr>& cards) {
                  // New card objects: every detail must be read again.
                  pageModel_->cards = cards;
                  if (!isClosed()) (*emitter)(std::make_shared<MyCardStateLoaded>(pageModel_));
              })
        .onFailed(this, [this, emitter](const std::exception& error) {
            LoggerUtils::shared().d(QStringLiteral("my card list failed: ") +
                                    QString::fromUtf8(error.what()));
            (*emitter)(std::make_shared<MyCardStateError>(pageModel_));
        });
}

void MyCardBloc::_loadDeatailInfo(const MyCardPtr& card, const EmitterPtr& emitter) {
    // A failed card waits for the user's retry: rows built again do not retry it.
    if (!card || card->isDetailInfoLoaded || card->isLoadingDetailInfo ||
        card->isDetailInfoFailed) {
        return;
    }
    card->isLoadingDetailInfo = true;
    (*emitter)(std::make_shared<MyCardStateLoadingDetailInfo>(pageModel_, card));
    repository_->getMyCardDetail(card)
        .then(this,
              [this, card, emitter](const MyCardPtr&) {
                  card->isLoadingDetailInfo = false;
                  card->isDetailInfoLoaded = true;
                  (*emitter)(std::make_shared<MyCardStateDetailInfoLoaded>(pageModel_, card));
              })
        .onFailed(this, [this, card, emitter](const std::exception& error) {
            // This card alone: the list and the other cards stay as they are.
            card->isLoadingDetailInfo = false;
            card->isDetailInfoFailed = true;
            const QString message = QString::fromUtf8(error.what());
            LoggerUtils::shared().d(QStringLiteral("my card detail failed: ") + message);
            if (auto* observer = BlocObserver::current()) observer->onError(*this, error);
            (*emitter)(std::make_shared<MyCardStateDetailInfoFailed>(pageModel_, card, message));
        });
}

void MyCardBloc::_retryDetailInfo(const MyCardPtr& card, const EmitterPtr& emitter) {
    if (!card || !card->isDetailInfoFailed) return;
    card->isDetailInfoFailed = false;
    _loadDeatailInfo(card, emitter);
}

void MyCardBloc::_init(const EmitterPtr& emitter) {
    LoggerUtils::shared().d("my card bloc init");
    (*emitter)(std::make_shared<MyCardStateInit>(pageModel_));
}

void MyCardBloc::_loading(const EmitterPtr& emitter) {
    LoggerUtils::shared().d("my card bloc loading");
    (*emitter)(std::make_shared<MyCardStateLoading>(pageModel_));
}

void MyCardBloc::_loaded(const EmitterPtr& emitter) {
    (*emitter)(std::make_shared<MyCardStateLoaded>(pageModel_));
}

}  // namespace quendra
