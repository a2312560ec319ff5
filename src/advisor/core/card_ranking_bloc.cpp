/*
 * Drives the card ranking screen as a bloc. Events set the spending profile, held cards and
 * conversions on one shared page model, and every emitted state is a new CardRankingState of one
 * kind pointing at that same model. fetchAndRank clears the model and emits Loading as pages
 * arrive, then Loaded or Error at the end. rank prices the catalogue with a CardEstimator that
 * shares terms_, and reruns the held-card backtests. A generation counter lets only the newest
 * fetch touch the model; profile and conversion changes rerank at once only when the catalogue is
 * complete.
 */
#include "card_ranking_bloc.h"

#include <QPointer>

#include "advisor_log.h"

namespace quendra {

using Kind = CardRankingState::Kind;

QString CardRankingState::toString() const {
    switch (kind_) {
        case Kind::Initial:
            return instanceText("CardRankingStateInitial");
        case Kind::Loading:
            return instanceText("CardRankingStateLoading");
        case Kind::Loaded:
            return instanceText("CardRankingStateLoaded");
        case Kind::Error:
            return instanceText("CardRankingStateError");
    }
    // Reached only for a kind value outside the enum.
    return {};
}

CardRankingBloc::CardRankingBloc(APIManager& api, AdvisorConversionSettings settings,
                                 QObject* parent)
    : CardRankingBloc(api, settings, std::make_shared<CardRankingPageModel>(), parent) {}

CardRankingBloc::CardRankingBloc(APIManager& api, AdvisorConversionSettings settings,
                                 std::shared_ptr<CardRankingPageModel> pageModel, QObject* parent)
    : Bloc(QStringLiteral("CardRankingBloc"),
           std::make_shared<const CardRankingState>(Kind::Initial, pageModel), parent),
      fetcher_(api),
      settings_(settings),
      pageModel_(std::move(pageModel)) {
    // The stored conversions are in the model from construction, before any Started event.
    pageModel_->conversions = settings_.read();
    on<CardRankingEventStarted>(
        [this](const auto& event, const auto& emitter) { _onStarted(event, emitter); });
    on<CardRankingEventRetry>(
        [this](const auto& event, const auto& emitter) { _onRetry(event, emitter); });
    on<CardRankingEventProfileChanged>(
        [this](const auto& event, const auto& emitter) { _onProfileChanged(event, emitter); });
    on<CardRankingEventConversionsChanged>(
        [this](const auto& event, const auto& emitter) { _onConversionsChanged(event, emitter); });
}

void CardRankingBloc::emitKind(Kind kind, const EmitterPtr& emitter) {
    (*emitter)(std::make_shared<const CardRankingState>(kind, pageModel_));
}

void CardRankingBloc::_onStarted(const std::shared_ptr<const CardRankingEventStarted>& event,
                                 const EmitterPtr& emitter) {
    pageModel_->profile = event->profile;
    pageModel_->held = event->held;
    // Started reads the stored conversions again, so values written since construction apply.
    pageModel_->conversions = settings_.read();
    fetchAndRank(emitter);
}

void CardRankingBloc::_onProfileChanged(
    const std::shared_ptr<const CardRankingEventProfileChanged>& event, const EmitterPtr& emitter) {
    pageModel_->profile = event->profile;
    pageModel_->held = event->held;
    // A fetch under way ranks with the new spending when it ends; a failed
    // one waits for its retry.
    if (!pageModel_->isComplete()) return;
    // Reranking reuses the stored catalogue; nothing is fetched again.
    rank();
    emitKind(Kind::Loaded, emitter);
}

void CardRankingBloc::_onRetry(const std::shared_ptr<const CardRankingEventRetry>&,
                               const EmitterPtr& emitter) {
    fetchAndRank(emitter);
}

void CardRankingBloc::_onConversionsChanged(
    const std::shared_ptr<const CardRankingEventConversionsChanged>& event,
    const EmitterPtr& emitter) {
    if (!event->conversions.isValid()) return;  // the screen accepts only sound values
    // The new values take effect in memory before the write ends, and an earlier save-failure
    // message is cleared.
    pageModel_->conversions = event->conversions;
    pageModel_->conversionsMessage.clear();
    QPointer<CardRankingBloc> self(this);
    settings_.write(event->conversions)
        .onFailed(this, [self, emitter](const std::exception& error) {
            qCWarning(lcAdvisor).noquote() << "conversions not stored:" << error.what();
            if (!self || emitter->isDone()) return;
            self->pageModel_->conversionsMessage = kConversionsNotSavedMessage;
            self->emitKind(self->pageModel_->isComplete() ? Kind::Loaded
                           : self->pageModel_->hasError   ? Kind::Error
                                                          : Kind::Loading,
                           emitter);
        });
    // A fetch under way prices with the new values when it ends.
    if (!pageModel_->isComplete()) return;
    rank();
    emitKind(Kind::Loaded, emitter);
}

void CardRankingBloc::rank() {
    // The estimator is made anew for each ranking with the current profile and conversions; terms_
    // carries the benefit readings across rankings.
    const CardEstimator estimator(pageModel_->profile, pageModel_->conversions, terms_);
    pageModel_->ranking = estimator.rank(pageModel_->catalogue);
    pageModel_->backtests = HeldCardBacktester::runAll(pageModel_->held, pageModel_->catalogue,
                                                       pageModel_->conversions);
}

void CardRankingBloc::fetchAndRank(const EmitterPtr& emitter) {
    // Each fetch raises the generation, so callbacks from an older fetch, a destroyed bloc or a
    // finished emitter do nothing. A retry during fetch 3 makes the generation 4, and fetch 3's
    // late pages are dropped.
    const quint64 generation = ++fetchGeneration_;
    // The model is reset before Loading is emitted, so the screen shows no ranking from the
    // previous catalogue.
    pageModel_->catalogue.clear();
    pageModel_->ranking.clear();
    pageModel_->loadedCardCount = 0;
    pageModel_->totalCardCount = 0;
    pageModel_->loadedPageCount = 0;
    pageModel_->isLoading = true;
    pageModel_->hasError = false;
    pageModel_->errorMessage.clear();
    emitKind(Kind::Loading, emitter);

    QPointer<CardRankingBloc> self(this);
    const auto current = [self, emitter, generation] {
        return self && !emitter->isDone() && generation == self->fetchGeneration_;
    };
    fetcher_
        .fetchAll([self, emitter, current](int cards, qint64 total, int pages) {
            if (!current()) return;
            self->pageModel_->loadedCardCount = cards;
            self->pageModel_->totalCardCount = total;
            self->pageModel_->loadedPageCount = pages;
            self->emitKind(Kind::Loading, emitter);
        })
        .then(this,
              [self, emitter, current](const QList<CardModel>& catalogue) {
                  if (!current()) return;
                  self->pageModel_->catalogue = catalogue;
                  // The count is set from the finished catalogue rather than the last progress
                  // report.
                  self->pageModel_->loadedCardCount = int(catalogue.size());
                  self->rank();
                  self->pageModel_->isLoading = false;
                  self->emitKind(Kind::Loaded, emitter);
              })
        .onFailed(this, [self, emitter, current](const std::exception& error) {
            if (!current()) return;
            qCWarning(lcAdvisor).noquote() << "ranking: catalogue not fetched:" << error.what();
            // Nothing of the pages that did arrive is ranked.
            self->pageModel_->catalogue.clear();
            self->pageModel_->ranking.clear();
            self->pageModel_->isLoading = false;
            // hasError lets a later conversions failure emit Error rather than Loading.
            self->pageModel_->hasError = true;
            self->pageModel_->errorMessage = kFetchFailedMessage;
            self->emitKind(Kind::Error, emitter);
        });
}

}  // namespace quendra
