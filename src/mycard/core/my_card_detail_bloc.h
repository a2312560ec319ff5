// Decides whether the my-card detail screen can show the selected month of its
// card or must show a message. Fetches nothing: the my-cards controller loads.
#pragma once

#include <QString>
#include <memory>

#include "bloc.h"
#include "my_card_model.h"

namespace quendra {

class MyCardDetailEvent : public BlocEvent {};

class MyCardDetailEventInit : public MyCardDetailEvent {};

class MyCardDetailEventCardSelected : public MyCardDetailEvent {
public:
    explicit MyCardDetailEventCardSelected(MyCardPtr card) : card(std::move(card)) {}
    MyCardPtr card;
};

class MyCardDetailState : public BlocState {};

class MyCardDetailStateInitialized : public MyCardDetailState {
public:
    QString toString() const override { return instanceText("MyCardDetailStateInitialized"); }
};

class MyCardDetailStateDataLoaded : public MyCardDetailState {
public:
    QString toString() const override { return instanceText("MyCardDetailStateDataLoaded"); }
};

enum class MyCardDetailStateErrorType { dataNotLoaded, noValidData, failedToInit, other };

class MyCardDetailStateError : public MyCardDetailState {
public:
    MyCardDetailStateError(QString message, MyCardDetailStateErrorType type)
        : message(std::move(message)), type(type) {}

    // The error of its type; noValidData names the card's selected month.
    static std::shared_ptr<const MyCardDetailStateError> of(MyCardDetailStateErrorType type,
                                                            const MyCardModel* card = nullptr);

    QString toString() const override { return instanceText("MyCardDetailStateError"); }
    // The fixed errors are constants: the same one twice in a row notifies once.
    bool equals(const BlocState& other) const override;

    const QString message;
    const MyCardDetailStateErrorType type;
};

class MyCardDetailBloc : public Bloc<MyCardDetailEvent, MyCardDetailState> {
public:
    explicit MyCardDetailBloc(QObject* parent = nullptr);

private:
    void _init(const EmitterPtr& emitter);
    void _cardSelected(const MyCardPtr& card, const EmitterPtr& emitter);
};

}  // namespace quendra
