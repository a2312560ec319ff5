// The controllers of the three list screens of a card (performance list,
// benefit list, benefit detail list). They differ only in their names: the
// card's data are already loaded, so a card selection only tells the screen to
// read the card.
#pragma once

#include <QObject>
#include <memory>
#include <stdexcept>

#include "bloc.h"
#include "my_card_list_error.h"
#include "my_card_model.h"

namespace quendra {

// Every type below takes Names, a struct of name strings and a showsCard flag, so each list gets
// its own event and state types, and one list's states never match another list's handlers or
// equals.
template <typename Names>
class MyCardListEvent : public BlocEvent {};

template <typename Names>
class MyCardListEventInit : public MyCardListEvent<Names> {};

template <typename Names>
class MyCardListEventCardSelected : public MyCardListEvent<Names> {
public:
    // The bloc only tests this pointer for null; the screen reads the card itself.
    explicit MyCardListEventCardSelected(MyCardPtr card) : card(std::move(card)) {}
    MyCardPtr card;
};

template <typename Names>
class MyCardListState : public BlocState {};

template <typename Names>
class MyCardListStateInitialized : public MyCardListState<Names> {
public:
    // The logged name comes from Names, so the three lists are told apart in logs.
    QString toString() const override { return instanceText(Names::initialized); }
};

template <typename Names>
class MyCardListStateDataLoaded : public MyCardListState<Names> {
public:
    QString toString() const override { return instanceText(Names::dataLoaded); }
};

// Message and equals come from MyCardListError; the bool passed to the inherited constructor is
// its fixed flag.
template <typename Names>
class MyCardListStateError : public MyCardListError<MyCardListState<Names>> {
public:
    using MyCardListError<MyCardListState<Names>>::MyCardListError;
    QString toString() const override { return instanceText(Names::error); }
};

template <typename Names>
class MyCardListBloc : public Bloc<MyCardListEvent<Names>, MyCardListState<Names>> {
public:
    using Base = Bloc<MyCardListEvent<Names>, MyCardListState<Names>>;
    using EmitterPtr = typename Base::EmitterPtr;

    // Names::bloc is read as Latin-1. The bloc starts in a fresh initialized state and registers
    // one handler per event type; "this->template on" is needed because on belongs to a dependent
    // base class.
    explicit MyCardListBloc(QObject* parent = nullptr)
        : Base(QString::fromLatin1(Names::bloc),
               std::make_shared<MyCardListStateInitialized<Names>>(), parent) {
        this->template on<MyCardListEventInit<Names>>(
            [this](const std::shared_ptr<const MyCardListEventInit<Names>>&,
                   const EmitterPtr& emitter) { _init(emitter); });
        this->template on<MyCardListEventCardSelected<Names>>(
            [this](const std::shared_ptr<const MyCardListEventCardSelected<Names>>& event,
                   const EmitterPtr& emitter) { _cardSelected(event->card, emitter); });
    }

private:
    // The error here is built with fixed false, so it never equals another state, and each such
    // failure notifies.
    void _init(const EmitterPtr& emitter) {
        try {
            (*emitter)(std::make_shared<MyCardListStateInitialized<Names>>());
        } catch (const std::exception&) {
            (*emitter)(std::make_shared<MyCardListStateError<Names>>(false));
        }
    }

    // Every failure path ends in a fixed error, so two failed selections in a row compare equal
    // and notify once. A successful selection always emits a new data-loaded state, so each
    // selection redraws.
    void _cardSelected(const MyCardPtr& card, const EmitterPtr& emitter) {
        try {
            // A list no screen draws has nothing to show for a selection.
            if (!Names::showsCard) throw std::logic_error("no screen shows this list");
            if (!card) throw std::invalid_argument("no card selected");
            // The screen reads the card itself; each selection redraws it.
            (*emitter)(std::make_shared<MyCardListStateDataLoaded<Names>>());
        } catch (const std::exception&) {
            (*emitter)(std::make_shared<MyCardListStateError<Names>>(true));
        }
    }
};

// The performance list of a card.
struct MyCardApprovalListNames {
    // These strings are only names: the bloc's name and the text of its states' toString.
    static constexpr const char* bloc = "MyCardApprovalListBloc";
    static constexpr const char* initialized = "MyCardApprovalListStateInitialized";
    static constexpr const char* dataLoaded = "MyCardApprovalListStateDataLoaded";
    static constexpr const char* error = "MyCardApprovalListStateError";
    // True: a non-null selection on this list emits the data-loaded state.
    static constexpr bool showsCard = true;
};
using MyCardApprovalListBloc = MyCardListBloc<MyCardApprovalListNames>;
using MyCardApprovalListEventInit = MyCardListEventInit<MyCardApprovalListNames>;
using MyCardApprovalListEventCardSelected = MyCardListEventCardSelected<MyCardApprovalListNames>;
using MyCardApprovalListState = MyCardListState<MyCardApprovalListNames>;
using MyCardApprovalListStateInitialized = MyCardListStateInitialized<MyCardApprovalListNames>;
using MyCardApprovalListStateDataLoaded = MyCardListStateDataLoaded<MyCardApprovalListNames>;
using MyCardApprovalListStateError = MyCardListStateError<MyCardApprovalListNames>;

// A benefit list that no screen draws.
struct MyCardBenefitListNames {
    static constexpr const char* bloc = "MyCardBenefitListBloc";
    static constexpr const char* initialized = "MyCardBenefitListStateInitialized";
    static constexpr const char* dataLoaded = "MyCardBenefitListStateDataLoaded";
    static constexpr const char* error = "MyCardBenefitListStateError";
    // False: every selection on this list ends in the error state.
    static constexpr bool showsCard = false;
};
using MyCardBenefitListBloc = MyCardListBloc<MyCardBenefitListNames>;
using MyCardBenefitListEventInit = MyCardListEventInit<MyCardBenefitListNames>;
using MyCardBenefitListEventCardSelected = MyCardListEventCardSelected<MyCardBenefitListNames>;
using MyCardBenefitListState = MyCardListState<MyCardBenefitListNames>;
using MyCardBenefitListStateInitialized = MyCardListStateInitialized<MyCardBenefitListNames>;
using MyCardBenefitListStateDataLoaded = MyCardListStateDataLoaded<MyCardBenefitListNames>;
using MyCardBenefitListStateError = MyCardListStateError<MyCardBenefitListNames>;

// The benefit detail list of a group.
struct MyCardBenefitDetailListNames {
    static constexpr const char* bloc = "MyCardBenefitDetailListBloc";
    static constexpr const char* initialized = "MyCardBenefitDetailListStateInitialized";
    static constexpr const char* dataLoaded = "MyCardBenefitDetailListStateDataLoaded";
    static constexpr const char* error = "MyCardBenefitDetailListStateError";
    // True: like the performance list, a non-null selection emits the data-loaded state.
    static constexpr bool showsCard = true;
};
using MyCardBenefitDetailListBloc = MyCardListBloc<MyCardBenefitDetailListNames>;
using MyCardBenefitDetailListEventInit = MyCardListEventInit<MyCardBenefitDetailListNames>;
using MyCardBenefitDetailListEventCardSelected =
    MyCardListEventCardSelected<MyCardBenefitDetailListNames>;
using MyCardBenefitDetailListState = MyCardListState<MyCardBenefitDetailListNames>;
using MyCardBenefitDetailListStateInitialized =
    MyCardListStateInitialized<MyCardBenefitDetailListNames>;
using MyCardBenefitDetailListStateDataLoaded =
    MyCardListStateDataLoaded<MyCardBenefitDetailListNames>;
using MyCardBenefitDetailListStateError = MyCardListStateError<MyCardBenefitDetailListNames>;

}  // namespace quendra
