/*
 * Keeps a benefit list bloc with only two outcomes. Init re-emits the initialised state, falling
 * back to the error state with false if that throws. A card selection always ends in the error
 * state with true.
 */
#include "mycard/my_card_benefit_list_bloc.h"

namespace quendra {

MyCardBenefitListBloc::MyCardBenefitListBloc(QObject* parent)
    : Bloc(QStringLiteral("MyCardBenefitListBloc"),
           std::make_shared<MyCardBenefitListStateInitialized>(), parent) {
    on<MyCardBenefitListEventInit>([this](const std::shared_ptr<const MyCardBenefitListEventInit>&,
                                          const EmitterPtr& emitter) { _init(emitter); });
    on<MyCardBenefitListEventCardSelected>(
        [this](const std::shared_ptr<const MyCardBenefitListEventCardSelected>& event,
               const EmitterPtr& emitter) { _cardSelected(event->myCard, emitter); });
}

void MyCardBenefitListBloc::_init(const EmitterPtr& emitter) {
    try {
        (*emitter)(std::make_shared<MyCardBenefitListStateInitialized>());
    } catch (const std::exception&) {
        (*emitter)(std::make_shared<MyCardBenefitListStateError>(false));
    }
}

// Every selection, null card or not, emits the error state with true; the card is never read.
void MyCardBenefitListBloc::_cardSelected(const MyCardPtr& myCard, const EmitterPtr& emitter) {
    // No screen drives this list: a selection has nothing to show.
    (void)myCard;
    (*emitter)(std::make_shared<MyCardBenefitListStateError>(true));
}

}  // namespace quendra
