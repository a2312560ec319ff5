// Controller of the approval list screen: the card's data are already loaded, so
// a card selection only tells the screen to read the card.
#pragma once

#include <memory>

#include "base/bloc.h"
#include "mycard/my_card_list_error.h"
#include "mycard/my_card_model.h"

namespace quendra {

// Base of this screen's events; the constructor of the bloc registers one handler per subclass.
class MyCardApprovalListEvent : public BlocEvent {};

class MyCardApprovalListEventInit : public MyCardApprovalListEvent {};

// Carries the card to show. The bloc only checks that it is not null.
class MyCardApprovalListEventCardSelected : public MyCardApprovalListEvent {
public:
    explicit MyCardApprovalListEventCardSelected(MyCardPtr card) : card(std::move(card)) {}
    MyCardPtr card;
};

// Base of the states the bloc emits; the page tells the error state apart by dynamic_cast.
class MyCardApprovalListState : public BlocState {};

class MyCardApprovalListStateInitialized : public MyCardApprovalListState {
public:
    QString toString() const override { return instanceText("MyCardApprovalListStateInitialized"); }
};

class MyCardApprovalListStateDataLoaded : public MyCardApprovalListState {
public:
    QString toString() const override { return instanceText("MyCardApprovalListStateDataLoaded"); }
};

// Error state built through MyCardListError's constructor; the bloc passes false from Init and
// true from a selection.
class MyCardApprovalListStateError : public MyCardListError<MyCardApprovalListState> {
public:
    using MyCardListError::MyCardListError;
    QString toString() const override { return instanceText("MyCardApprovalListStateError"); }
};

// Starts in the initialised state and reacts only to the two events registered in its constructor.
class MyCardApprovalListBloc : public Bloc<MyCardApprovalListEvent, MyCardApprovalListState> {
public:
    explicit MyCardApprovalListBloc(QObject* parent = nullptr);

private:
    void _init(const EmitterPtr& emitter);
    void _cardSelected(const MyCardPtr& card, const EmitterPtr& emitter);
};

}  // namespace quendra
