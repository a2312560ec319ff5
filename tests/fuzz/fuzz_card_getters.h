// Calls every derived text of a card, as the screens would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "card_model.h"
#include "json_dom.h"

namespace quendra::fuzz {

// The input as a JSON object; none when it is not one.
inline std::optional<SharedJson> parseObject(const uint8_t* data, size_t size) {
    // Both a parse error and a top-level value that is not an object come back as nullopt, so
    // callers get objects only.
    try {
        const auto* text = reinterpret_cast<const char*>(data);
        // Parses the explicit byte range, so the fuzz input needs no terminating NUL.
        SharedJson response = SharedJson::parse(text, text + size);
        if (!response.value().is_object()) return std::nullopt;
        return response;
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

inline void touchCard(const CardModel& card) {
    // Summing every result into a volatile keeps the calls from being optimised away.
    volatile qsizetype sink = 0;
    sink = sink + card.getSummary().size() + card.titleBenefitSummary().size() +
           card.cardPageUrl().size() + card.getIssueState().size() +
           card.getFormattedDomesticMembershipFee().size() +
           card.getGlobalMembershipBrand().size() +
           card.getFormattedMinimumCostToGetBenefit().size() + int(card.canIssue()) +
           int(card.isLandscapeImage()) + int(card.getCardType()) +
           qsizetype(dumpCompact(card.toJson()).size());
    for (const BenefitModel& benefit : card.benefits) {
        sink = sink + benefit.getCategory().size() + benefit.getSummary().size() +
               benefit.getShortDescription().size();
    }
    // A card must equal itself; __builtin_trap turns a broken equality into a crash the fuzzer
    // reports.
    if (!(card == card)) __builtin_trap();
    if (!(card.keywordHitInfo == card.keywordHitInfo)) __builtin_trap();
}

}  // namespace quendra::fuzz
