// The controller of "어떤 카드로?": reads the user's cards and their terms
// once, then answers each shop and amount the user types with the cards
// ranked for that payment; it also keeps the user's frequent shops with the
// best card for each and the plan for the month.
#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "advisor_conversions.h"
#include "bloc.h"
#include "which_card.h"
#include "which_card_source.h"

namespace quendra {

class WhichCardPageModel {
public:
    std::shared_ptr<const WhichCardAdvisor> advisor;  // set once loaded
    QStringList completions;
    std::vector<FrequentShop> frequentShops;
    std::vector<SpendingMove> plan;
    QStringList unreadCards;
    QString shop;
    QString amountText;
    QString amountError;                    // the amount typed cannot be read
    std::optional<WhichCardAnswer> answer;  // none without a shop
    bool isLoading = false;
    QString errorMessage;
};

class WhichCardEvent : public BlocEvent {};

// Reads the cards (once; again after a failure).
class WhichCardEventStarted : public WhichCardEvent {};

class WhichCardEventQueryChanged : public WhichCardEvent {
public:
    WhichCardEventQueryChanged(QString shop, QString amount)
        : shop(std::move(shop)), amount(std::move(amount)) {}
    const QString shop;
    const QString amount;
};

class WhichCardState : public BlocState {
public:
    enum class Kind { Initial, Loading, Loaded, Error };

    WhichCardState(Kind kind, std::shared_ptr<WhichCardPageModel> pageModel)
        : kind_(kind), pageModel_(std::move(pageModel)) {}

    Kind kind() const { return kind_; }
    const WhichCardPageModel& pageModel() const { return *pageModel_; }
    QString toString() const override;

private:
    Kind kind_;
    std::shared_ptr<WhichCardPageModel> pageModel_;
};

class WhichCardBloc : public Bloc<WhichCardEvent, WhichCardState> {
    Q_OBJECT
public:
    static inline const QString kLoadFailedMessage =
        QStringLiteral("카드 정보를 불러오지 못했습니다. 다시 시도해 주세요.");
    static inline const QString kAmountUnreadable =
        QStringLiteral("금액을 읽을 수 없어요 (예: 15000, 1만 5천원)");
    // No real card payment is larger.
    static constexpr qint64 kMaxAmount = 100'000'000;

    using Load = std::function<QFuture<WhichCardData>()>;

    WhichCardBloc(Load load, MerchantClassFunction classOf,
                  std::function<AdvisorConversions()> conversions, QObject* parent = nullptr);

    const WhichCardPageModel& pageModel() const { return *pageModel_; }

    // "15000", "15,000원", "1만 5천원"; none for anything else or out of range.
    static std::optional<qint64> parseAmount(const QString& text);

private:
    void _onStarted(const std::shared_ptr<const WhichCardEventStarted>& event,
                    const EmitterPtr& emitter);
    void _onQueryChanged(const std::shared_ptr<const WhichCardEventQueryChanged>& event,
                         const EmitterPtr& emitter);
    void answer();
    void emitKind(WhichCardState::Kind kind, const EmitterPtr& emitter);

    Load load_;
    MerchantClassFunction classOf_;
    std::function<AdvisorConversions()> conversions_;
    std::shared_ptr<WhichCardPageModel> pageModel_ = std::make_shared<WhichCardPageModel>();
};

}  // namespace quendra
