/*
 * Runs the my-cards tab as a bloc: each event type is routed to a handler that updates the one
 * shared page model and emits states through the emitter. A month change or a newest-month search
 * reloads the card list from the repository. The monthRequests_ counter lets any later month
 * request make a pending newest-month search drop its result. Per-card detail loads are guarded by
 * flags on the card objects, so each card object is read once unless the user retries. Failures
 * are logged and, when a BlocObserver is current, passed to it.
 */
#include "my_card_bloc.h"

#include <stdexcept>

#include "my_card_repository.h"
#include "mycard_log.h"

namespace quendra {

// Inside a failure handler: logs the failure being handled and tells the observer.
void MyCardBloc::reportDetailFailure(const QString& failure) {
    qCWarning(lcMyCard).noquote() << (QStringLiteral("my card detail failed: ") + failure);
    // With no current observer, the failure is only logged.
    if (auto* observer = BlocObserver::current())
        observer->onError(*this, std::runtime_error(failure.toStdString()));
}

// The initial state holds its own empty page model, not pageModel_.
MyCardBloc::MyCardBloc(std::shared_ptr<MyCardRepository> repository, QObject* parent)
    : Bloc(QStringLiteral("MyCardBloc"),
           std::make_shared<MyCardStateInit>(std::make_shared<MyCardPageModel>()), parent),
      repository_(std::move(repository)) {
    on<MyCardEventMonthChanged>(
        [this](const std::shared_ptr<const MyCardEventMonthChanged>& event,
               const EmitterPtr& emitter) { _monthChanged(*event, emitter); });
    on<MyCardEventLatestMonthWanted>(
        [this](const std::shared_ptr<const MyCardEventLatestMonthWanted>&,
               const EmitterPtr& emitter) { _latestMonthWanted(emitter); });
    on<MyCardEventLoadDetailInfo>(
        [this](const std::shared_ptr<const MyCardEventLoadDetailInfo>& event,
               const EmitterPtr& emitter) { _loadDetailInfo(event->card, emitter); });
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
    // Bumping the counter makes any pending newest-month search drop its result, so the user's
    // pick wins.
    ++monthRequests_;
    pageModel_->year = event.year;
    pageModel_->month = event.month;
    pageModel_->monthChosen = true;
    (*emitter)(std::make_shared<MyCardStateYearMonthChanged>(std::make_shared<MyCardPageModel>(),
                                                             event.year, event.month));
    (*emitter)(std::make_shared<MyCardStateLoading>(pageModel_));
    // With `this` as context, the callbacks run in the bloc's thread and are skipped if the bloc
    // object is gone.
    repository_->loadMyCard()
        .then(this,
              [this, emitter](const QList<MyCardPtr>& cards) {
                  // New card objects: every detail must be read again.
                  pageModel_->cards = cards;
                  if (!isClosed()) (*emitter)(std::make_shared<MyCardStateLoaded>(pageModel_));
              })
        .onFailed(this, [this, emitter](const std::exception& error) {
            qCWarning(lcMyCard).noquote()
                << (QStringLiteral("my card list failed: ") + QString::fromUtf8(error.what()));
            (*emitter)(std::make_shared<MyCardStateError>(pageModel_));
        });
}

void MyCardBloc::_latestMonthWanted(const EmitterPtr& emitter) {
    // Kept so that both callbacks can tell whether a later month request has overtaken this one.
    const quint64 request = ++monthRequests_;
    (*emitter)(std::make_shared<MyCardStateLoading>(pageModel_));
    repository_->loadMyCard()
        .then(this,
              [this, emitter, request](const QList<MyCardPtr>& cards) {
                  if (request != monthRequests_ || isClosed()) return;
                  // With no cards there is no detail to wait for, so the page month stays and
                  // Loaded is shown at once.
                  if (cards.isEmpty()) {
                      showLatestMonth(cards, emitter);
                      return;
                  }
                  // The newest month is known only once every card's months are read.
                  auto pending = std::make_shared<qsizetype>(cards.size());
                  for (const MyCardPtr& card : cards) {
                      repository_->readDetailInfo(card, this)
                          .then(this,
                                [this, cards, emitter, request, pending](const QString& failure) {
                                    if (!failure.isEmpty()) reportDetailFailure(failure);
                                    if (--*pending > 0) return;
                                    // The check comes after the decrement, so the count still
                                    // reaches zero when the result is stale.
                                    if (request != monthRequests_ || isClosed()) return;
                                    showLatestMonth(cards, emitter);
                                });
                  }
              })
        .onFailed(this, [this, emitter, request](const std::exception& error) {
            qCWarning(lcMyCard).noquote()
                << (QStringLiteral("my card list failed: ") + QString::fromUtf8(error.what()));
            // An error from an overtaken request is not shown.
            if (request == monthRequests_)
                (*emitter)(std::make_shared<MyCardStateError>(pageModel_));
        });
}

void MyCardBloc::showLatestMonth(const QList<MyCardPtr>& cards, const EmitterPtr& emitter) {
    QString newest;
    for (const MyCardPtr& card : cards) {
        // Keys are fixed-width "yyyyMM" texts, so string order matches time order. Any key beats
        // the empty start value, and unloaded cards are skipped.
        if (card->isDetailInfoLoaded && !card->yearMonthKeys.isEmpty())
            newest = qMax(newest, card->yearMonthKeys.first());
    }
    // Without any month of data the page model's month stays.
    if (!newest.isEmpty()) {
        // For example, "202109" gives year "2021" and month "9", with no leading zero.
        const auto [year, month] = MyCardModel::getYearMonthFromYYYYMMKey(newest);
        pageModel_->year = QString::number(year);
        pageModel_->month = QString::number(month);
    }
    pageModel_->monthChosen = true;
    pageModel_->cards = cards;
    (*emitter)(std::make_shared<MyCardStateYearMonthChanged>(std::make_shared<MyCardPageModel>(),
                                                             pageModel_->year, pageModel_->month));
    (*emitter)(std::make_shared<MyCardStateLoaded>(pageModel_));
}

void MyCardBloc::_loadDetailInfo(const MyCardPtr& card, const EmitterPtr& emitter) {
    // A failed card waits for the user's retry: rows built again do not retry it.
    if (!card || card->isDetailInfoLoaded || card->isLoadingDetailInfo ||
        card->isDetailInfoFailed) {
        return;
    }
    card->isLoadingDetailInfo = true;
    (*emitter)(std::make_shared<MyCardStateLoadingDetailInfo>(pageModel_, card));
    repository_->readDetailInfo(card, this)
        .then(this, [this, card, emitter](const QString& failure) {
            // An empty failure text means the read succeeded.
            if (failure.isEmpty()) {
                (*emitter)(std::make_shared<MyCardStateDetailInfoLoaded>(pageModel_, card));
                return;
            }
            // This card alone: the list and the other cards stay as they are.
            reportDetailFailure(failure);
            (*emitter)(std::make_shared<MyCardStateDetailInfoFailed>(pageModel_, card, failure));
        });
}

void MyCardBloc::_retryDetailInfo(const MyCardPtr& card, const EmitterPtr& emitter) {
    // The failed flag must be cleared first, or the guard in _loadDetailInfo would turn the retry
    // away. A card that is loaded or loading is left alone.
    if (!card || !card->isDetailInfoFailed) return;
    card->isDetailInfoFailed = false;
    _loadDetailInfo(card, emitter);
}

void MyCardBloc::_init(const EmitterPtr& emitter) {
    qCDebug(lcMyCard).noquote() << "my card bloc init";
    (*emitter)(std::make_shared<MyCardStateInit>(pageModel_));
}

void MyCardBloc::_loading(const EmitterPtr& emitter) {
    qCDebug(lcMyCard).noquote() << "my card bloc loading";
    (*emitter)(std::make_shared<MyCardStateLoading>(pageModel_));
}

void MyCardBloc::_loaded(const EmitterPtr& emitter) {
    (*emitter)(std::make_shared<MyCardStateLoaded>(pageModel_));
}

}  // namespace quendra
