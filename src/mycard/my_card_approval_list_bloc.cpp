/*
 * Turns the approval list screen's two events into states. Init re-emits the initialised state,
 * and a card selection emits a data-loaded state when a card is given. Each handler catches a
 * std::exception and emits the error state instead: with false from Init and true from a
 * selection.
 */
#include "mycard/my_card_approval_list_bloc.h"

namespace quendra {

MyCardApprovalListBloc::MyCardApprovalListBloc(QObject* parent)
    : Bloc(QStringLiteral("MyCardApprovalListBloc"),
           std::make_shared<MyCardApprovalListStateInitialized>(), parent) {
    on<MyCardApprovalListEventInit>(
        [this](const std::shared_ptr<const MyCardApprovalListEventInit>&,
               const EmitterPtr& emitter) { _init(emitter); });
    on<MyCardApprovalListEventCardSelected>(
        [this](const std::shared_ptr<const MyCardApprovalListEventCardSelected>& event,
               const EmitterPtr& emitter) { _cardSelected(event->card, emitter); });
}

void MyCardApprovalListBloc::_init(const EmitterPtr& emitter) {
    try {
        (*emitter)(std::make_shared<MyCardApprovalListStateInitialized>());
    } catch (const std::exception&) {
        (*emitter)(std::make_shared<MyCardApprovalListStateError>(false));
    }
}

void MyCardApprovalListBloc::_cardSelected(const MyCardPtr& card, const EmitterPtr& emitter) {
    try {
        // A null card throws here, so the catch below emits the error state with true.
        if (!card) throw std::invalid_argument("no card selected");
        // The screen reads the card itself; each selection redraws it.
        (*emitter)(std::make_shared<MyCardApprovalListStateDataLoaded>());
    } catch (const std::exception&) {
        (*emitter)(std::make_shared<MyCardApprovalListStateError>(true));
    }
}

}  // namespace quendra
