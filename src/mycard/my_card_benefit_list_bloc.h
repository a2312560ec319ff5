// Controller of a benefit list that no screen drives yet; it only knows the
// initialised and error states.
#pragma once

#include <memory>

#include "base/bloc.h"
#include "mycard/my_card_list_error.h"
#include "mycard/my_card_model.h"

namespace quendra {

// Base of this list's events; the constructor registers handlers for Init and card selection.
class MyCardBenefitListEvent : public BlocEvent {};

class MyCardBenefitListEventInit : public MyCardBenefitListEvent {};

// Holds the selected card under the field name myCard. The handler ignores it.
class MyCardBenefitListEventCardSelected : public MyCardBenefitListEvent {
public:
    explicit MyCardBenefitListEventCardSelected(MyCardPtr myCard) : myCard(std::move(myCard)) {}
    MyCardPtr myCard;
};

// Base of the two states below; no data-loaded state exists for this list.
class MyCardBenefitListState : public BlocState {};

class MyCardBenefitListStateInitialized : public MyCardBenefitListState {
public:
    QString toString() const override { return instanceText("MyCardBenefitListStateInitialized"); }
};

// Error state built through MyCardListError's constructor; true follows every card selection.
class MyCardBenefitListStateError : public MyCardListError<MyCardBenefitListState> {
public:
    using MyCardListError::MyCardListError;
    QString toString() const override { return instanceText("MyCardBenefitListStateError"); }
};

// Starts in the initialised state. After any selection it stays in the error state until Init
// comes again.
class MyCardBenefitListBloc : public Bloc<MyCardBenefitListEvent, MyCardBenefitListState> {
public:
    explicit MyCardBenefitListBloc(QObject* parent = nullptr);

private:
    void _init(const EmitterPtr& emitter);
    void _cardSelected(const MyCardPtr& myCard, const EmitterPtr& emitter);
};

}  // namespace quendra
