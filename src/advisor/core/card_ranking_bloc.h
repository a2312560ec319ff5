// The controller of the ranking of every catalogue card against the user's
// spending: fetches the whole catalogue with progress, prices each card, and
// re-prices when the user changes a conversion. A ranking is only ever shown
// complete; a failed page leaves an error and a retry.
#pragma once

#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "advisor_conversions.h"
#include "bloc.h"
#include "card_estimate.h"
#include "catalogue_fetcher.h"
#include "held_card_backtest.h"
#include "spending_profile.h"

namespace quendra {

// The one mutable model the controller puts into every state.
class CardRankingPageModel {
public:
    SpendingProfile profile;
    AdvisorConversions conversions;
    HeldCards held;
    // The held cards the catalogue lists, by id: what their documents paid
    // beside the engine's figure for the same approvals.
    std::map<QString, HeldCardBacktest> backtests;
    // Filled only when every page of the catalogue has arrived.
    QList<CardModel> catalogue;
    std::vector<CardEstimate> ranking;
    // Progress of the fetch under way.
    int loadedCardCount = 0;
    qint64 totalCardCount = 0;
    int loadedPageCount = 0;
    bool isLoading = false;
    bool hasError = false;
    QString errorMessage;
    // Set when changed conversions could not be stored (they still apply).
    QString conversionsMessage;

    bool isComplete() const { return !isLoading && !hasError && !catalogue.isEmpty(); }
};

// --- Events --------------------------------------------------------------------

class CardRankingEvent : public BlocEvent {};

// Ranks the catalogue against this profile (fetching the catalogue first).
class CardRankingEventStarted : public CardRankingEvent {
public:
    explicit CardRankingEventStarted(SpendingProfile profile, HeldCards held = {})
        : profile(std::move(profile)), held(std::move(held)) {}
    const SpendingProfile profile;
    const HeldCards held;
};

// The user's spending changed (a merchant moved to another category, a new
// month): ranks again at once, without fetching the catalogue again.
class CardRankingEventProfileChanged : public CardRankingEvent {
public:
    explicit CardRankingEventProfileChanged(SpendingProfile profile, HeldCards held = {})
        : profile(std::move(profile)), held(std::move(held)) {}
    const SpendingProfile profile;
    const HeldCards held;
};

// Fetches the catalogue again after a failure.
class CardRankingEventRetry : public CardRankingEvent {};

class CardRankingEventConversionsChanged : public CardRankingEvent {
public:
    explicit CardRankingEventConversionsChanged(AdvisorConversions conversions)
        : conversions(conversions) {}
    const AdvisorConversions conversions;
};

// --- States --------------------------------------------------------------------

class CardRankingState : public BlocState {
public:
    enum class Kind { Initial, Loading, Loaded, Error };

    CardRankingState(Kind kind, std::shared_ptr<CardRankingPageModel> pageModel)
        : kind_(kind), pageModel_(std::move(pageModel)) {}

    Kind kind() const { return kind_; }
    const CardRankingPageModel& pageModel() const { return *pageModel_; }
    QString toString() const override;

private:
    Kind kind_;
    std::shared_ptr<CardRankingPageModel> pageModel_;
};

// --- Controller ----------------------------------------------------------------

class CardRankingBloc : public Bloc<CardRankingEvent, CardRankingState> {
    Q_OBJECT
public:
    static inline const QString kFetchFailedMessage =
        QStringLiteral("카드 목록을 모두 불러오지 못했습니다. 다시 시도해 주세요.");
    static inline const QString kConversionsNotSavedMessage =
        QStringLiteral("환산 기준을 저장하지 못했습니다.");

    CardRankingBloc(APIManager& api, AdvisorConversionSettings settings, QObject* parent = nullptr);

    const CardRankingPageModel& pageModel() const { return *pageModel_; }

private:
    CardRankingBloc(APIManager& api, AdvisorConversionSettings settings,
                    std::shared_ptr<CardRankingPageModel> pageModel, QObject* parent);

    void _onStarted(const std::shared_ptr<const CardRankingEventStarted>& event,
                    const EmitterPtr& emitter);
    void _onRetry(const std::shared_ptr<const CardRankingEventRetry>& event,
                  const EmitterPtr& emitter);
    void _onProfileChanged(const std::shared_ptr<const CardRankingEventProfileChanged>& event,
                           const EmitterPtr& emitter);
    void _onConversionsChanged(
        const std::shared_ptr<const CardRankingEventConversionsChanged>& event,
        const EmitterPtr& emitter);

    // Fetches the catalogue and ranks it, unless a newer fetch started meanwhile.
    void fetchAndRank(const EmitterPtr& emitter);
    void rank();
    void emitKind(CardRankingState::Kind kind, const EmitterPtr& emitter);

    CatalogueFetcher fetcher_;
    AdvisorConversionSettings settings_;
    std::shared_ptr<CardRankingPageModel> pageModel_;
    // The catalogue's benefit texts, read once for every ranking made.
    std::shared_ptr<CardTermsCache> terms_ = std::make_shared<CardTermsCache>();
    // Counts the fetches started; only the newest one's pages are shown.
    quint64 fetchGeneration_ = 0;
};

}  // namespace quendra
