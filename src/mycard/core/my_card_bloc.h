// Controller of the my-cards tab: the shown month, the user's cards, and each
// card's monthly data loaded once per card object as the list needs it.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "bloc.h"
#include "my_card_model.h"

namespace quendra {

class MyCardRepository;

class MyCardPageModel {
public:
    QList<MyCardPtr> cards;
    QString year = QStringLiteral("2022");
    QString month = QStringLiteral("9");
    // A month has been chosen (the newest with data, or the user's pick).
    bool monthChosen = false;

    bool operator==(const MyCardPageModel& other) const { return cards == other.cards; }
};
using MyCardPageModelPtr = std::shared_ptr<MyCardPageModel>;

class MyCardEvent : public BlocEvent {};

class MyCardEventMonthChanged : public MyCardEvent {
public:
    MyCardEventMonthChanged(QString year, QString month)
        : year(std::move(year)), month(std::move(month)) {}
    bool operator==(const MyCardEventMonthChanged& other) const {
        return year == other.year && month == other.month;
    }
    QString year;
    QString month;
};

// The tab's first showing: find the newest month that any card has data for,
// then show it. A month picked meanwhile wins.
class MyCardEventLatestMonthWanted : public MyCardEvent {};

class MyCardEventLoadDetailInfo : public MyCardEvent {
public:
    explicit MyCardEventLoadDetailInfo(MyCardPtr card) : card(std::move(card)) {}
    MyCardPtr card;
};

// The user asks again for a card whose detail failed to load.
class MyCardEventRetryDetailInfo : public MyCardEvent {
public:
    explicit MyCardEventRetryDetailInfo(MyCardPtr card) : card(std::move(card)) {}
    MyCardPtr card;
};

class MyCardEventInit : public MyCardEvent {};
class MyCardEventLoading : public MyCardEvent {};
class MyCardEventLoaded : public MyCardEvent {};

class MyCardState : public BlocState {
public:
    explicit MyCardState(MyCardPageModelPtr pageModel) : pageModel(std::move(pageModel)) {}
    const MyCardPageModelPtr pageModel;
};

class MyCardStateInit : public MyCardState {
public:
    using MyCardState::MyCardState;
    QString toString() const override { return instanceText("MyCardStateInit"); }
};

class MyCardStateLoading : public MyCardState {
public:
    using MyCardState::MyCardState;
    QString toString() const override { return instanceText("MyCardStateLoading"); }
};

class MyCardStateLoaded : public MyCardState {
public:
    using MyCardState::MyCardState;
    QString toString() const override { return instanceText("MyCardStateLoaded"); }
};

class MyCardStateError : public MyCardState {
public:
    using MyCardState::MyCardState;
    QString toString() const override { return instanceText("MyCardStateError"); }
};

// A state about one card's detail; `card` is the card concerned.
class MyCardDetailInfoState : public MyCardState {
public:
    explicit MyCardDetailInfoState(MyCardPageModelPtr pageModel, MyCardPtr card = nullptr)
        : MyCardState(std::move(pageModel)), card(std::move(card)) {}
    const MyCardPtr card;
};

class MyCardStateLoadingDetailInfo : public MyCardDetailInfoState {
public:
    using MyCardDetailInfoState::MyCardDetailInfoState;
    QString toString() const override { return instanceText("MyCardStateLoadingDetailInfo"); }
};

class MyCardStateDetailInfoLoaded : public MyCardDetailInfoState {
public:
    using MyCardDetailInfoState::MyCardDetailInfoState;
    QString toString() const override { return instanceText("MyCardStateDetailInfoLoaded"); }
};

// One card's detail could not be read; the card is marked failed, the list stays.
class MyCardStateDetailInfoFailed : public MyCardDetailInfoState {
public:
    MyCardStateDetailInfoFailed(MyCardPageModelPtr pageModel, MyCardPtr card, QString message)
        : MyCardDetailInfoState(std::move(pageModel), std::move(card)),
          message(std::move(message)) {}
    QString toString() const override { return instanceText("MyCardStateDetailInfoFailed"); }
    const QString message;
};

// Listeners take the new month from year and month, never from the page model.
class MyCardStateYearMonthChanged : public MyCardState {
public:
    MyCardStateYearMonthChanged(MyCardPageModelPtr pageModel, QString year, QString month)
        : MyCardState(std::move(pageModel)), year(std::move(year)), month(std::move(month)) {}
    QString toString() const override { return instanceText("MyCardStateYearMonthChanged"); }
    const QString year;
    const QString month;
};

class MyCardBloc : public Bloc<MyCardEvent, MyCardState> {
public:
    explicit MyCardBloc(std::shared_ptr<MyCardRepository> repository, QObject* parent = nullptr);

    const MyCardPageModelPtr& pageModel() const { return pageModel_; }

private:
    void _monthChanged(const MyCardEventMonthChanged& event, const EmitterPtr& emitter);
    void _latestMonthWanted(const EmitterPtr& emitter);
    void showLatestMonth(const QList<MyCardPtr>& cards, const EmitterPtr& emitter);
    void reportDetailFailure(const QString& failure);
    void _loadDetailInfo(const MyCardPtr& card, const EmitterPtr& emitter);
    void _retryDetailInfo(const MyCardPtr& card, const EmitterPtr& emitter);
    void _init(const EmitterPtr& emitter);
    void _loading(const EmitterPtr& emitter);
    void _loaded(const EmitterPtr& emitter);

    std::shared_ptr<MyCardRepository> repository_;
    MyCardPageModelPtr pageModel_ = std::make_shared<MyCardPageModel>();
    // Counts month requests: a search for the newest month yields to a later pick.
    quint64 monthRequests_ = 0;
};

}  // namespace quendra
