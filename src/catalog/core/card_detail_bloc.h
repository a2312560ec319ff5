// The card-detail controller: loads one catalogue card by id for the detail
// screen. One instance for the run; it shows the card of the latest selection.
#pragma once

#include <QString>
#include <memory>

#include "bloc.h"
#include "card_model.h"
#include "json.h"

namespace quendra {

class CardRepository;

class CardDetailEvent : public BlocEvent {};

class CardDetailEventInit : public CardDetailEvent {};

class CardDetailEventCardSelected : public CardDetailEvent {
public:
    explicit CardDetailEventCardSelected(QString cardId) : cardId(std::move(cardId)) {}
    const QString cardId;
};

// States are not compared by value: each one is delivered.
class CardDetailState : public BlocState {};

class CardDetailStateInitialized : public CardDetailState {
public:
    QString toString() const override { return instanceText("CardDetailStateInitialized"); }
};

class CardDetailStateDataLoaded : public CardDetailState {
public:
    explicit CardDetailStateDataLoaded(CardModel card) : card(std::move(card)) {}
    const CardModel card;
    QString toString() const override { return instanceText("CardDetailStateDataLoaded"); }
    // {"card": <the card's JSON form>}
    Json toJson() const;
};

class CardDetailStateDataLoadedFromDeepLink : public CardDetailStateDataLoaded {
public:
    using CardDetailStateDataLoaded::CardDetailStateDataLoaded;
    QString toString() const override {
        return instanceText("CardDetailStateDataLoadedFromDeepLink");
    }
};

class CardDetailStateError : public CardDetailState {
public:
    explicit CardDetailStateError(QString message = QStringLiteral("error"))
        : message(std::move(message)) {}
    const QString message;
    QString toString() const override { return instanceText("CardDetailStateError"); }
    // {"message": ...}
    Json toJson() const;
};

class CardDetailBloc : public Bloc<CardDetailEvent, CardDetailState> {
    Q_OBJECT
public:
    explicit CardDetailBloc(std::shared_ptr<CardRepository> repository, QObject* parent = nullptr);

    // The card id of the latest selection handled; the states from then on are its own.
    const QString& selectedCardId() const { return selectedCardId_; }

private:
    void _onInit(const std::shared_ptr<const CardDetailEventInit>& event,
                 const EmitterPtr& emitter);
    void _onCardSelectedFromDeepLink(
        const std::shared_ptr<const CardDetailEventCardSelected>& event, const EmitterPtr& emitter);

    std::shared_ptr<CardRepository> repository_;
    // Counts selections; an answer for an older selection emits nothing.
    quint64 selection_ = 0;
    QString selectedCardId_;
};

}  // namespace quendra
