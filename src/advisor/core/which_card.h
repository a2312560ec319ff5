// Which of the user's cards to take out at a shop: each card priced by the
// card-terms engine on its month so far, with and without the payment, so a
// cap already used up, a shared cap, a count or a minimum are seen as the
// issuer applies them. A card whose month reaches its next stage through the
// payment is credited with what that stage adds to the month. Kinds of
// payment that issuers leave out of 실적 (상품권, 세금, 관리비) earn nothing
// and move no stage.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "advisor_conversions.h"
#include "card_estimate.h"
#include "card_terms.h"
#include "my_card_model.h"
#include "spending_profile.h"

namespace quendra {

// One of the user's cards as the advice sees it: its terms and the month it is
// in. Sample cards are read from their documents; any other card the user
// holds can be given in the same form.
struct HeldCardMonth {
    QString cardId;
    QString cardName;
    std::optional<CardTerms> terms;            // none when its catalogue card could not be read
    QString yearMonth;                         // "yyyyMM"
    std::vector<MyCardApprovalPtr> approvals;  // the month's approvals so far
    qint64 countedSpending = 0;                // 실적 counted so far
    std::vector<qint64> stageStarts;           // the issuer's stages, lowest first
    std::vector<qint64> stageNumbers;          // their numbers as the issuer counts them
    QDate periodEnd;                           // the month's last day of 실적

    // The stage reached (an index into stageStarts): the last start not above
    // the spending; -1 without stages.
    int stage() const { return stageAt(countedSpending); }
    int stageAt(qint64 spending) const;
    // What is missing to the next stage; none in the last stage.
    std::optional<qint64> missingToNextStage() const;
    // The issuer's number of the stage at index; index + 1 when unknown.
    qint64 stageNumber(int index) const;

    // The newest month with data of a card read from its document, under the
    // terms of its catalogue card (none: the terms are unknown).
    static HeldCardMonth fromDocument(const MyCardModel& held,
                                      const std::optional<CardModel>& catalogueCard);
};

// One card for one payment.
struct WhichCardOption {
    enum class Reason {
        Benefit,       // a benefit pays on it
        CapUsedUp,     // a benefit would, but its cap is used up
        NoBenefit,     // nothing of the card pays at this shop
        ExcludedKind,  // left out of 실적 and of benefits
        NoTerms,       // the card's terms could not be read
    };

    QString cardId;
    QString cardName;
    Reason reason = Reason::NoBenefit;
    qint64 earned = 0;              // won the payment earns now
    qint64 stageGain = 0;           // won the month gains when the payment reaches the next stage
    QString benefit;                // the summary of the benefit that pays (or would)
    std::optional<qint64> capLeft;  // won left under its cap after the payment
    bool reachesNextStage = false;
    qint64 nextStageNumber = 0;          // as the issuer numbers its stages
    std::optional<qint64> missingAfter;  // to the next stage after the payment
    QString excludedBecause;
    QString line;  // the reason in one line

    qint64 value() const { return earned + stageGain; }
};

struct WhichCardAnswer {
    QString shop;
    QString kind;  // the shop's kind of the merchant table, "" when unknown
    qint64 amount = 0;
    bool usualAmount = false;              // the amount is what the user usually pays there
    std::vector<WhichCardOption> options;  // best first
};

// A shop the user often pays at and the best card there.
struct FrequentShop {
    QString shop;
    int approvalCount = 0;
    qint64 usualAmount = 0;
    WhichCardOption best;
};

// A move of usual spending that reaches a card's next stage.
struct SpendingMove {
    QString toCardId, toCardName;
    QString fromCardId, fromCardName;
    QStringList kinds;       // of the moved spending
    qint64 amount = 0;       // moved per month
    qint64 stageNumber = 0;  // reached on the receiving card
    qint64 gain = 0;         // on the receiving card
    qint64 loss = 0;         // on the giving card
    QString line;

    qint64 net() const { return gain - loss; }
};

class WhichCardAdvisor {
public:
    static constexpr qint64 kDefaultAmount = 10'000;
    static constexpr int kFrequentShopCount = 10;

    // history: the user's approvals that tell their usual shops and amounts.
    WhichCardAdvisor(std::vector<HeldCardMonth> cards, std::vector<MyCardApprovalPtr> history,
                     MerchantClassFunction classOf, AdvisorConversions conversions);

    const std::vector<HeldCardMonth>& cards() const { return cards_; }

    // The cards for a payment at shop; without an amount, the user's usual one.
    WhichCardAnswer rank(const QString& shop, std::optional<qint64> amount = std::nullopt) const;
    // The median of the user's payments at the shop (a brand matches its
    // branches); none when they never paid there.
    std::optional<qint64> usualAmountAt(const QString& shop) const;
    // The shops of the history by number of payments, with the best card.
    std::vector<FrequentShop> frequentShops(int count = kFrequentShopCount) const;
    // The user's own shops, then the merchant table's brands, each once.
    QStringList completions() const;
    // For each card short of its next stage, the move of usual spending from
    // another card that gains the most, where it gains more than it loses.
    std::vector<SpendingMove> plan() const;

    // Why a payment at the shop counts for nothing ("상품권 구매"); "" when it counts.
    static QString excludedKindOf(const QString& shop);
    // What the card's month pays in won with these approvals, its stage
    // decided by stageSpending.
    qint64 monthTotal(const HeldCardMonth& card, const std::vector<MyCardApprovalPtr>& approvals,
                      qint64 stageSpending) const;

private:
    // A card's month with one more approval at a shop slot, ready to price.
    struct Priced {
        SpendingProfile profile;  // the month, with the slot approval last
        int slotMerchant = -1;
        size_t slotApproval = 0;
        std::vector<std::vector<char>> matches;  // per benefit, per merchant
        MonthEstimate base;                      // without the payment
    };
    WhichCardOption option(size_t card, const QString& shop, const MerchantClass& shopClass,
                           qint64 amount, const QString& excluded) const;

    std::vector<HeldCardMonth> cards_;
    std::vector<MyCardApprovalPtr> history_;
    MerchantClassFunction classOf_;
    AdvisorConversions conversions_;
    std::shared_ptr<CardTermsCache> termsCache_ = std::make_shared<CardTermsCache>();
    std::vector<std::optional<Priced>> priced_;  // per card; none without terms
};

}  // namespace quendra
