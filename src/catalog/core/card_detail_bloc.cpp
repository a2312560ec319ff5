/*
 * Runs the card-detail controller. An init event emits the initialized state. A card-selected
 * event records the id, emits initialized, and asks the repository for the card; when the answer
 * arrives it emits initialized, loaded and loaded-from-deep-link in that order. A selection
 * counter, checked inside the callbacks, drops answers and failures once a later selection has
 * started or the bloc is gone.
 */
#include "card_detail_bloc.h"

#include <QPointer>

#include "card_repository.h"
#include "catalog_log.h"
#include "logger_utils.h"

namespace quendra {

Json CardDetailStateDataLoaded::toJson() const {
    Json json = Json::object();
    json["card"] = card.toJson();
    return json;
}

Json CardDetailStateError::toJson() const {
    Json json = Json::object();
    json["message"] = message.toStdString();
    return json;
}

CardDetailBloc::CardDetailBloc(std::shared_ptr<CardRepository> repository, QObject* parent)
    : Bloc(QStringLiteral("CardDetailBloc"), std::make_shared<const CardDetailStateInitialized>(),
           parent),
      repository_(std::move(repository)) {
    on<CardDetailEventInit>([this](const auto& e, const auto& em) { _onInit(e, em); });
    on<CardDetailEventCardSelected>(
        [this](const auto& e, const auto& em) { _onCardSelectedFromDeepLink(e, em); });
}

void CardDetailBloc::_onInit(const std::shared_ptr<const CardDetailEventInit>&,
                             const EmitterPtr& emitter) {
    // If the emitter throws, the error is logged with its call stack and replaced by the error
    // state with its default message.
    try {
        (*emitter)(std::make_shared<const CardDetailStateInitialized>());
    } catch (const std::exception& error) {
        qCDebug(lcCatalog).noquote() << error.what();
        logCallStack(lcCatalog);
        (*emitter)(std::make_shared<const CardDetailStateError>());
    }
}

void CardDetailBloc::_onCardSelectedFromDeepLink(
    const std::shared_ptr<const CardDetailEventCardSelected>& event, const EmitterPtr& emitter) {
    // The new count is taken before the request starts, so any earlier request still in flight now
    // fails isCurrent.
    const quint64 selection = ++selection_;
    selectedCardId_ = event->cardId;
    (*emitter)(std::make_shared<const CardDetailStateInitialized>());
    // The QPointer becomes null when the bloc is destroyed, so a late answer never reads the
    // counter of a freed bloc.
    QPointer<CardDetailBloc> self(this);
    const auto isCurrent = [self, selection] { return self && self->selection_ == selection; };
    repository_->getCardDetailById(event->cardId)
        .then(this,
              [emitter, isCurrent](const CardModel& card) {
                  // A later selection owns the screen now.
                  if (!isCurrent()) return;
                  (*emitter)(std::make_shared<const CardDetailStateInitialized>());
                  (*emitter)(std::make_shared<const CardDetailStateDataLoaded>(card));
                  (*emitter)(std::make_shared<const CardDetailStateDataLoadedFromDeepLink>(card));
              })
        .onFailed(this, [emitter, isCurrent](const std::exception& error) {
            if (!isCurrent()) return;
            qCWarning(lcCatalog).noquote() << "card detail failed:" << error.what();
            logCallStack(lcCatalog);
            (*emitter)(std::make_shared<const CardDetailStateError>());
        });
}

}  // namespace quendra
