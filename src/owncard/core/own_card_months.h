// An own card's months as the my-card screens show them, computed from its
// imported approvals: each month's approvals, the spending counted towards
// the card's requirement (실적) and the stage it reaches. The issuer's own
// figures may differ (exclusions it applies, its own month boundaries), so
// every figure is an estimate.
#pragma once

#include <QList>
#include <optional>

#include "advisor_conversions.h"
#include "card_model.h"
#include "my_card_model.h"
#include "own_card_store.h"
#include "spending_profile.h"

namespace quendra {

// What an own card's months are priced with: its catalogue card (terms,
// tiers), how merchants are sorted, and what points and miles are worth.
struct OwnCardPricing {
    CardModel card;
    MerchantClassFunction classOf;
    AdvisorConversions conversions;
};

class OwnCardMonths {
public:
    // Fills the card's monthly maps from its approvals (any order) and selects
    // the newest month, unless the user picked one that has approvals. With
    // pricing, the card-terms engine gives each month its stage against the
    // card's tiers and its benefits with their caps (a month's benefits are
    // decided by the previous month's counted spending, or by its own when
    // the previous month was not imported); without it the months carry
    // spending only and no requirement.
    static void fill(MyCardModel& card, const QList<OwnApproval>& approvals,
                     const std::optional<OwnCardPricing>& pricing = std::nullopt);
    // The card's spending tiers: the requirement and every previous-month
    // threshold its benefits name, lowest first, without 0.
    static QList<qint64> tiers(const CardModel& card);
    // The approval as the screens list it; its id keeps it one approval.
    static MyCardApprovalPtr approvalModel(const OwnApproval& approval);
};

}  // namespace quendra
