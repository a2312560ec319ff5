/*
 * Turns detail-screen events into states. An init event emits a fresh initialized state. A card
 * selection checks the shared card model in order: that it is present, that its detail is loaded,
 * and that its selected month has both records. It emits an error state at the first failed check
 * and the data-loaded state otherwise. Error states are built by MyCardDetailStateError::of from
 * their type, and equals decides which repeated errors count as the same.
 */
#include "my_card_detail_bloc.h"

namespace quendra {

// Only noValidData reads the card. A null card leaves year and month out, so the message is just
// its fixed text. The other type, and any value outside the enum, leaves the switch and gets the
// generic message.
std::shared_ptr<const MyCardDetailStateError> MyCardDetailStateError::of(
    MyCardDetailStateErrorType type, const MyCardModel* card) {
    switch (type) {
        case MyCardDetailStateErrorType::dataNotLoaded:
            return std::make_shared<const MyCardDetailStateError>(
                QStringLiteral("데이터를 로딩중입니다."), type);
        case MyCardDetailStateErrorType::noValidData:
            return std::make_shared<const MyCardDetailStateError>(
                (card ? card->year : QString()) + QStringLiteral("년 ") +
                    (card ? card->month : QString()) +
                    QStringLiteral("월 데이터를 불러올 수 없습니다."),
                type);
        case MyCardDetailStateErrorType::failedToInit:
            return std::make_shared<const MyCardDetailStateError>(
                QStringLiteral("초기화에 실패했습니다."), type);
        case MyCardDetailStateErrorType::other:
            break;
    }
    return std::make_shared<const MyCardDetailStateError>(QStringLiteral("오류가 발생했습니다."),
                                                          MyCardDetailStateErrorType::other);
}

bool MyCardDetailStateError::equals(const BlocState& other) const {
    const auto* error = dynamic_cast<const MyCardDetailStateError*>(&other);
    // noValidData never equals anything, itself included, because its message depends on the
    // month, so a second one in a row is not taken for a repeat.
    return error && error->type == type && type != MyCardDetailStateErrorType::noValidData;
}

MyCardDetailBloc::MyCardDetailBloc(QObject* parent)
    : Bloc(QStringLiteral("MyCardDetailBloc"), std::make_shared<MyCardDetailStateInitialized>(),
           parent) {
    // Each handler only forwards to a private method with the emitter; the selection handler
    // passes along the event's card.
    on<MyCardDetailEventInit>([this](const std::shared_ptr<const MyCardDetailEventInit>&,
                                     const EmitterPtr& emitter) { _init(emitter); });
    on<MyCardDetailEventCardSelected>(
        [this](const std::shared_ptr<const MyCardDetailEventCardSelected>& event,
               const EmitterPtr& emitter) { _cardSelected(event->card, emitter); });
}

void MyCardDetailBloc::_init(const EmitterPtr& emitter) {
    // The only step is emitting the constant initialized state. If the emitter throws a
    // std::exception, failedToInit goes out through the same emitter.
    try {
        (*emitter)(std::make_shared<MyCardDetailStateInitialized>());
    } catch (const std::exception&) {
        (*emitter)(MyCardDetailStateError::of(MyCardDetailStateErrorType::failedToInit));
    }
}

void MyCardDetailBloc::_cardSelected(const MyCardPtr& card, const EmitterPtr& emitter) {
    try {
        // A null card is thrown into the catch below and so ends as the generic error, not
        // dataNotLoaded.
        if (!card) throw std::invalid_argument("no card selected");
        // The checks run in this order, so a card whose detail is still missing reports
        // dataNotLoaded even if its selected month would also lack data.
        if (!card->isDetailInfoLoaded) {
            (*emitter)(MyCardDetailStateError::of(MyCardDetailStateErrorType::dataNotLoaded));
            return;
        }
        // hasValidData needs both a performance and a benefit record for the selected month; a
        // month with only one of them yields the message naming that year and month.
        if (!card->hasValidData()) {
            (*emitter)(
                MyCardDetailStateError::of(MyCardDetailStateErrorType::noValidData, card.get()));
            return;
        }
        (*emitter)(std::make_shared<MyCardDetailStateDataLoaded>());
    } catch (const std::exception&) {
        // For instance a selected month that is not a number.
        (*emitter)(MyCardDetailStateError::of(MyCardDetailStateErrorType::other));
    }
}

}  // namespace quendra
