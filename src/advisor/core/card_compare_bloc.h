// The controller of the side-by-side comparison: fetches each chosen card
// through the ordinary card-detail path (repository and cache), prices the
// cards against the user's spending when a profile is known, and keeps the
// table the screen draws.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "advisor_conversions.h"
#include "bloc.h"
#include "card_model.h"
#include "compare_table.h"
#include "held_card_backtest.h"
#include "spending_profile.h"

namespace quendra {

class CardRepository;

struct CompareColumn {
    QString id;
    std::optional<CardModel> card;
    bool isLoading = false;
    bool hasError = false;
};

class CardComparePageModel {
public:
    QList<CompareColumn> columns;
    std::optional<SpendingProfile> profile;
    AdvisorConversions conversions;
    HeldCards held;
    // Built from the columns whose card has arrived, in column order.
    CompareTable table;
    QStringList tableIds;

    bool isLoading() const;
    bool hasError() const;
};

class CardCompareEvent : public BlocEvent {};

// Compares these cards (at most three; duplicates are dropped).
class CardCompareEventCardsSelected : public CardCompareEvent {
public:
    explicit CardCompareEventCardsSelected(QStringList ids) : ids(std::move(ids)) {}
    const QStringList ids;
};

class CardCompareEventCardRemoved : public CardCompareEvent {
public:
    explicit CardCompareEventCardRemoved(QString id) : id(std::move(id)) {}
    const QString id;
};

// Fetches the cards that failed again.
class CardCompareEventRetry : public CardCompareEvent {};

// The user's spending and conversions the estimate row is priced with.
class CardCompareEventProfileChanged : public CardCompareEvent {
public:
    CardCompareEventProfileChanged(std::optional<SpendingProfile> profile,
                                   AdvisorConversions conversions, HeldCards held = {})
        : profile(std::move(profile)), conversions(conversions), held(std::move(held)) {}
    const std::optional<SpendingProfile> profile;
    const AdvisorConversions conversions;
    const HeldCards held;
};

class CardCompareState : public BlocState {
public:
    explicit CardCompareState(std::shared_ptr<const CardComparePageModel> pageModel)
        : pageModel_(std::move(pageModel)) {}
    const CardComparePageModel& pageModel() const { return *pageModel_; }
    QString toString() const override { return instanceText("CardCompareState"); }

private:
    std::shared_ptr<const CardComparePageModel> pageModel_;
};

class CardCompareBloc : public Bloc<CardCompareEvent, CardCompareState> {
    Q_OBJECT
public:
    static constexpr int kMaxCards = 3;

    explicit CardCompareBloc(std::shared_ptr<CardRepository> repository, QObject* parent = nullptr);

    const CardComparePageModel& pageModel() const { return model_; }

private:
    void fetch(const QString& id, const EmitterPtr& emitter);
    void publish(const EmitterPtr& emitter);

    std::shared_ptr<CardRepository> repository_;
    CardComparePageModel model_;
    // Answers for an earlier selection are dropped.
    quint64 generation_ = 0;
};

}  // namespace quendra
