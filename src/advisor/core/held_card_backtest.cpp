/*
 * Sets the engine's estimate for a card the user holds beside what the issuer actually paid.
 * runAll finds each loaded held card in the catalogue and calls run. run goes through the card's
 * months in yearMonthKeys order, builds a one-month spending profile from each month's counted
 * approvals, prices the catalogue card on it, and pairs that with paidInMonth. It then averages
 * both over the months it took.
 */
#include "held_card_backtest.h"

#include "won_arithmetic.h"

namespace quendra {

bool BacktestMonth::isClose() const {
    // A floor of 2,000 won and 15 % of paid, whichever is larger: paid 10,000 gives 1,500, so
    // 2,000 is allowed; paid 40,000 allows 6,000, in either direction.
    const qint64 allowed = std::max<qint64>(2'000, won::divideRounded(paid * 15, 100));
    return std::abs(difference()) <= allowed;
}

std::optional<qint64> HeldCardBacktester::paidInMonth(const MyCardModel& held,
                                                      const QString& yearMonth,
                                                      const AdvisorConversions& conversions) {
    const auto found = held.monthlyBenefits.find(yearMonth);
    // A month with no benefit record, or a null one, has no paid amount, and run skips it.
    if (found == held.monthlyBenefits.end() || !found->second) return std::nullopt;
    const MyCardMonthlyBenefitModel& benefit = *found->second;
    // Points and miles are turned into won at the user's values and added to the discounts.
    return won::add(benefit.discountSum,
                    won::add(won::multiply(benefit.pointSum, conversions.pointValue),
                             won::multiply(benefit.mileageSum, conversions.mileValue)));
}

HeldCardBacktest HeldCardBacktester::run(const MyCardModel& held, const CardModel& catalogueCard,
                                         const MerchantClassFunction& classOf,
                                         const AdvisorConversions& conversions, int monthCount) {
    HeldCardBacktest result;
    result.cardId = held.cardId;
    // An own card's months are the engine's own estimates, not what the
    // issuer paid: nothing to check the engine against.
    if (held.isOwnCard()) return result;
    qint64 paidSum = 0;
    qint64 estimateSum = 0;
    for (const QString& key : held.yearMonthKeys) {
        // Only months that are used count toward monthCount, so skipped months let older ones fill
        // in. With keys May, Apr, Mar, Feb and Apr lacking a record, the result is May, Mar and
        // Feb.
        if (int(result.months.size()) >= monthCount) break;
        const auto performance = held.monthlyPerformances.find(key);
        const auto paid = paidInMonth(held, key, conversions);
        if (performance == held.monthlyPerformances.end() || !performance->second || !paid)
            continue;
        ProfileMonthInput input;
        input.yearMonth = key;
        input.approvals = performance->second->countedApprovals;
        for (const MyCardApprovalPtr& approval : input.approvals) {
            // Every counted approval goes into the profile, but only those with a blank exclusion
            // reason add to the stage spending.
            if (approval->perfExclusionReason.trimmed().isEmpty())
                input.qualifyingSpending =
                    won::add(input.qualifyingSpending, approval->approvedAmt);
        }
        // A fresh estimator on a one-month profile prices each month on its own spending alone.
        const CardEstimator estimator(SpendingProfile::fromMonths({input}, classOf), conversions);
        const CardEstimate estimate = estimator.estimate(catalogueCard);
        result.months.push_back({key, estimate.monthlyBenefit, *paid});
        paidSum = won::add(paidSum, *paid);
        estimateSum = won::add(estimateSum, estimate.monthlyBenefit);
    }
    if (!result.months.empty()) {
        // The averages divide by the months actually taken, which may be fewer than monthCount.
        result.recentMonthlyPaid = won::divideRounded(paidSum, qint64(result.months.size()));
        result.recentMonthlyEstimate =
            won::divideRounded(estimateSum, qint64(result.months.size()));
    }
    return result;
}

std::map<QString, HeldCardBacktest> HeldCardBacktester::runAll(
    const HeldCards& held, const QList<CardModel>& catalogue,
    const AdvisorConversions& conversions) {
    std::map<QString, HeldCardBacktest> results;
    // Without a merchant classifier no card is backtested and the map stays empty.
    if (!held.classOf) return results;
    for (const MyCardPtr& card : held.cards) {
        if (!card || !card->isDetailInfoLoaded) continue;
        // The user's card names its catalogue card; a card read only from its
        // document goes by its own id.
        for (const CardModel& listed : catalogue) {
            // A held card matches by its linked catalogue id or by its own id; the first catalogue
            // card that matches is used.
            if (listed.qdCardId != card->card.qdCardId && listed.qdCardId != card->cardId) continue;
            HeldCardBacktest result = run(*card, listed, held.classOf, conversions);
            result.cardId = listed.qdCardId;
            // Results are keyed and labelled by the catalogue id, replacing the id run set. A
            // later held card that matches the same catalogue card overwrites the earlier result.
            results[listed.qdCardId] = std::move(result);
            break;
        }
    }
    return results;
}

}  // namespace quendra
