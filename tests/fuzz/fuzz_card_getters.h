// Calls every derived text of a card, as the screens would.
#pragma once

#include "card_model.h"

namespace quendra::fuzz {

inline void touchCard(const CardModel& card) {
    volatile qsizetype sink = 0;
    sink = sink + card.getSummary().size() + card.getIssueState().size() +
           card.getFormattedDomesticMembershipFee().size() +
           card.getGlobalMembershipBrand().size() +
           card.getFormattedMinimumCostToGetBenefit().size() + int(card.canIssue()) +
           int(card.isLandscapeImage()) + int(card.getCardType()) +
           qsizetype(dumpCompact(card.toJson()).size());
    for (const BenefitModel& benefit : card.benefits) {
        sink = sink + benefit.getCategory().size() + benefit.getSummary().size() +
               benefit.getShortDescription().size();
    }
    if (!(card == card)) __builtin_trap();
    if (!(card.keywordHitInfo == card.keywordHitInfo)) __builtin_trap();
}

}  // namespace quendra::fuzz
