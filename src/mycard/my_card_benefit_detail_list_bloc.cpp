/*
 * Turns the benefit detail list screen's two events into states. Init re-emits the initialised
 * state, and a card selection emits data-loaded when a card is given. A std::exception in either
 * handler is caught and becomes the error state: with false from Init and true from a selection.
 */
#include "mycard/my_card_benefit_detail_list_bloc.h"

namespace quendra {

MyCardBenefitDetailListBloc::MyCardBenefitDetailListBloc(QObject* parent)
    : Bloc(QStringLiteral("MyCardBenefitDetailListBloc"),
           std::make_shared<MyCardBenefitDetailListStateInitialized>(), parent) {
    on<MyCardBenefitDetailListEventInit>(
        [this](const std::shared_ptr<const MyCardBenefitDetailListEventInit>&,
               const EmitterPtr& emitter) { _init(emitter); });
    on<MyCardBenefitDetailListEventCardSelected>(
        [this](const std::shared_ptr<const MyCardBenefitDetailListEventCardSelected>& event,
               const EmitterPtr& emitter) { _cardSelected(event->card, emitter); });
}

void MyCardBenefitDetailListBloc::_init(const EmitterPtr& emitter) {
    try {
        (*emitter)(std::make_shared<MyCardBenefitDetailListStateInitialized>());
    } catch (const std::exception&) {
        (*emitter)(std::make_shared<MyCardBenefitDetailListStateError>(false));
    }
}

// Only checks the card for null; the page builds its boxes from the benefit group it was given,
// not from this card.
void MyCardBenefitDetailListBloc::_cardSelected(const MyCardPtr& card, const EmitterPtr& emitter) {
    try {
        // A null card throws, so the catch below emits the error state with true.
        if (!card) throw std::invalid_argument("no card selected");
        // The screen reads the card itself; each selection redraws it.
        (*emitter)(std::make_shared<MyCardBenefitDetailListStateDataLoaded>());
    } catch (const std::exception&) {
        (*emitter)(std::make_shared<MyCardBenefitDetailListStateError>(true));
    }
}

}  // namespace quendra
