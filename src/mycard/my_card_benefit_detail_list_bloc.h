// Controller of the benefit detail list screen: the card's data are already loaded, so
// a card selection only tells the screen to read the card.
#pragma once

#include <memory>

#include "base/bloc.h"
#include "mycard/my_card_list_error.h"
#include "mycard/my_card_model.h"

namespace quendra {

// Base of this screen's events; the bloc registers a handler for each subclass in its constructor.
class MyCardBenefitDetailListEvent : public BlocEvent {};

class MyCardBenefitDetailListEventInit : public MyCardBenefitDetailListEvent {};

// Carries the selected card; the bloc checks only that it is not null before emitting data-loaded.
class MyCardBenefitDetailListEventCardSelected : public MyCardBenefitDetailListEvent {
public:
    explicit MyCardBenefitDetailListEventCardSelected(MyCardPtr card) : card(std::move(card)) {}
    MyCardPtr card;
};

// Base of the emitted states; the page only asks whether the current one is the error state.
class MyCardBenefitDetailListState : public BlocState {};

class MyCardBenefitDetailListStateInitialized : public MyCardBenefitDetailListState {
public:
    QString toString() const override {
        return instanceText("MyCardBenefitDetailListStateInitialized");
    }
};

class MyCardBenefitDetailListStateDataLoaded : public MyCardBenefitDetailListState {
public:
    QString toString() const override {
        return instanceText("MyCardBenefitDetailListStateDataLoaded");
    }
};

// Error state built through MyCardListError's constructor; false comes from Init and true from a
// card selection.
class MyCardBenefitDetailListStateError : public MyCardListError<MyCardBenefitDetailListState> {
public:
    using MyCardListError::MyCardListError;
    QString toString() const override { return instanceText("MyCardBenefitDetailListStateError"); }
};

// Starts in the initialised state. Any state change makes the benefit detail list page rebuild its
// body.
class MyCardBenefitDetailListBloc
    : public Bloc<MyCardBenefitDetailListEvent, MyCardBenefitDetailListState> {
public:
    explicit MyCardBenefitDetailListBloc(QObject* parent = nullptr);

private:
    void _init(const EmitterPtr& emitter);
    void _cardSelected(const MyCardPtr& card, const EmitterPtr& emitter);
};

}  // namespace quendra
