// Controller of the expenses tab: loads the user's cards and their monthly
// documents through the my-card repository (and so its cache), and keeps the
// analysis of the chosen month, the six-month chart and the approvals list.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bloc.h"
#include "my_card_model.h"
#include "spending_analysis.h"

namespace quendra {

class MerchantCategoryTable;
class MyCardRepository;

// What every state shows; a fresh copy goes into each state.
class SpendingPageModel {
public:
    // The user's cards in list order; each card's flags (isLoadingDetailInfo,
    // isDetailInfoLoaded, isDetailInfoFailed) say where its document stands.
    QList<MyCardPtr> cards;
    QStringList months;               // months with data, newest first ("yyyyMM")
    QString month;                    // the chosen month; "" before any is chosen
    std::optional<QString> category;  // the chosen category, or every one
    std::optional<QString> cardId;    // the chosen card, or every one
    std::shared_ptr<const SpendingAnalysis> analysis;
    std::shared_ptr<const MonthSpending> spending;  // of the chosen month
    std::vector<MonthBar> chartMonths;              // oldest first
    std::vector<SpendingApproval> listedApprovals;  // the month's, after the filter

    // Cards whose document failed (each offered again with "다시 시도").
    QList<MyCardPtr> failedCards() const;
    // Cards whose document is being read.
    QList<MyCardPtr> loadingCards() const;
    QString olderMonth() const;  // "" when none
    QString newerMonth() const;  // "" when none
};
using SpendingPageModelPtr = std::shared_ptr<const SpendingPageModel>;

class SpendingEvent : public BlocEvent {};

// Loads the cards and documents; also the retry of the error state.
class SpendingEventLoad : public SpendingEvent {};

// Reads one failed card's document again.
class SpendingEventRetryCard : public SpendingEvent {
public:
    explicit SpendingEventRetryCard(MyCardPtr card) : card(std::move(card)) {}
    MyCardPtr card;
};

class SpendingEventMonthChosen : public SpendingEvent {
public:
    explicit SpendingEventMonthChosen(QString month) : month(std::move(month)) {}
    QString month;  // "yyyyMM"; a month without data is ignored
};

enum class SpendingStep { Older, Newer };

class SpendingEventMonthStepped : public SpendingEvent {
public:
    explicit SpendingEventMonthStepped(SpendingStep step) : step(step) {}
    SpendingStep step;
};

// Narrows the approvals list to a category (clearing a chosen card); none lists all.
class SpendingEventCategoryChosen : public SpendingEvent {
public:
    explicit SpendingEventCategoryChosen(std::optional<QString> category)
        : category(std::move(category)) {}
    std::optional<QString> category;
};

// Narrows the approvals list to a card (clearing a chosen category); none lists all.
class SpendingEventCardChosen : public SpendingEvent {
public:
    explicit SpendingEventCardChosen(std::optional<QString> cardId) : cardId(std::move(cardId)) {}
    std::optional<QString> cardId;
};

// The user moves a merchant to another category; the choice is stored.
class SpendingEventMerchantCategoryChanged : public SpendingEvent {
public:
    SpendingEventMerchantCategoryChanged(QString merchant, QString category)
        : merchant(std::move(merchant)), category(std::move(category)) {}
    QString merchant;
    QString category;
};

class SpendingState : public BlocState {
public:
    explicit SpendingState(SpendingPageModelPtr pageModel) : pageModel(std::move(pageModel)) {}
    const SpendingPageModelPtr pageModel;
};

// Nothing asked yet; the tab sends SpendingEventLoad when it is first shown.
class SpendingStateInit : public SpendingState {
public:
    using SpendingState::SpendingState;
    QString toString() const override { return instanceText("SpendingStateInit"); }
};

// The list or the documents are being read; the page model's cards say which.
class SpendingStateLoading : public SpendingState {
public:
    using SpendingState::SpendingState;
    QString toString() const override { return instanceText("SpendingStateLoading"); }
};

class SpendingStateNoCards : public SpendingState {
public:
    using SpendingState::SpendingState;
    QString toString() const override { return instanceText("SpendingStateNoCards"); }
};

// Documents were read but no month has an approval (failed cards may be listed).
class SpendingStateNoData : public SpendingState {
public:
    using SpendingState::SpendingState;
    QString toString() const override { return instanceText("SpendingStateNoData"); }
};

// The chosen month's analysis; failed cards are listed, the rest analysed.
class SpendingStateLoaded : public SpendingState {
public:
    using SpendingState::SpendingState;
    QString toString() const override { return instanceText("SpendingStateLoaded"); }
};

// The card list failed, every document failed, or a sum left 64 bits.
class SpendingStateError : public SpendingState {
public:
    SpendingStateError(SpendingPageModelPtr pageModel, QString message)
        : SpendingState(std::move(pageModel)), message(std::move(message)) {}
    QString toString() const override { return instanceText("SpendingStateError"); }
    const QString message;
};

class SpendingBloc : public Bloc<SpendingEvent, SpendingState> {
public:
    using RewardValuesReader = std::function<RewardWonValues()>;

    // `rewardValues` is read at each analysis, so a changed value shows with the
    // next month drawn; without it the default values count.
    SpendingBloc(std::shared_ptr<MyCardRepository> repository,
                 std::shared_ptr<MerchantCategoryTable> categories,
                 RewardValuesReader rewardValues = {}, QObject* parent = nullptr);

    const MerchantCategoryTable& categories() const { return *categories_; }

private:
    void _load(const EmitterPtr& emitter);
    void _retryCard(const MyCardPtr& card, const EmitterPtr& emitter);
    void _monthChosen(const QString& month, const EmitterPtr& emitter);
    void _monthStepped(SpendingStep step, const EmitterPtr& emitter);
    void _categoryChosen(const std::optional<QString>& category, const EmitterPtr& emitter);
    void _cardChosen(const std::optional<QString>& cardId, const EmitterPtr& emitter);
    void _merchantCategoryChanged(const QString& merchant, const QString& category,
                                  const EmitterPtr& emitter);

    // Reads one card's document; `settled` runs once it is in or has failed.
    void loadCard(const MyCardPtr& card, std::function<void()> settled);
    // A card's document is in or has failed: analyses once no card is being read.
    void cardSettled(const EmitterPtr& emitter, int generation);
    // Analyses the cards that are in and emits the state that follows.
    void publish(const EmitterPtr& emitter);
    // Recomputes the chosen month, chart and list and emits them as loaded.
    void publishMonth(const EmitterPtr& emitter);
    void emitWith(const EmitterPtr& emitter,
                  const std::function<SpendingState*(SpendingPageModelPtr)>& make);

    std::shared_ptr<MyCardRepository> repository_;
    std::shared_ptr<MerchantCategoryTable> categories_;
    RewardValuesReader rewardValues_;
    SpendingPageModel model_;
    // Each load replaces the cards; answers for an earlier load are dropped.
    int generation_ = 0;
};

}  // namespace quendra
