/*
 * Prices a card against a spending profile month by month. estimate() reads the card's terms
 * through a shared cache of benefit readings. For each profile month, priceMonth() decides which
 * benefits are active, then walks that month's approvals in order, giving each one its best
 * non-stacking benefit plus every stacking benefit. It then applies count limits, per-benefit caps
 * and shared caps, and converts units to won. Merchant match vectors are built once per place key
 * and reused across months and cards. The monthly totals are averaged over the profile's months, a
 * monthly share of the annual fee is subtracted, and any won overflow makes the card Unreadable.
 */
#include "card_estimate.h"

#include <algorithm>
#include <cstdlib>

#include "common_utils.h"
#include "won_arithmetic.h"

namespace quendra {
namespace {

using Kind = BenefitRule::Kind;

// The stage reached: the last value whose spending is met; -1 for none.
int stageReached(const QList<StageValue>& stages, qint64 spending) {
    // Keeps the last index whose threshold is met. For example, thresholds 0, 300,000 and 700,000
    // with spending 500,000 give 1, and spending below every threshold gives -1.
    int reached = -1;
    for (qsizetype i = 0; i < stages.size(); ++i) {
        if (stages[i].fromSpending <= spending) reached = int(i);
    }
    return reached;
}

QString stageLabel(qint64 from) {
    return from == 0 ? QStringLiteral("기본 구간")
                     : QStringLiteral("전월실적 %1원 이상 구간")
                           .arg(CommonUtils::getFormattedCurrency(from));
}

// Units one approval earns under a benefit (before any cap), with the sign of
// the amount: a refund takes back what the purchase earned.
qint64 unitsFor(const BenefitRule& rule, qint64 rateNumerator, qint64 amount,
                const AdvisorConversions& conversions) {
    // Works on the absolute amount and reapplies the sign, so a 10,000 won refund at 5% returns
    // -500. Percent and per-litre products use 128-bit intermediates and truncate. For example,
    // 50,000 won at 60 per litre with a fuel price of 1,700 gives 3,000,000 / 1,700 = 1764.
    const qint64 sign = amount < 0 ? -1 : 1;
    const qint64 size = std::abs(amount);
    qint64 units = 0;
    switch (rule.kind) {
        case Kind::Percent:
            units = qint64(__int128(size) * rateNumerator / rule.rateDenominator);
            break;
        case Kind::PerApproval:
            // A discount never exceeds what was paid; points are as stated.
            units = rule.unit == RewardUnit::Won ? std::min(rule.amount, size) : rule.amount;
            break;
        case Kind::PerLitre:
            units = qint64(__int128(size) * rule.amount / conversions.fuelPricePerLitre);
            break;
        case Kind::PerSpendUnit:
            // Only whole spend units count: 2,500 won at 1 mile per 1,000 won gives 2 miles.
            units = won::multiply(size / rule.spendUnit, rule.amount);
            break;
    }
    return sign * units;
}

}  // namespace

// Keeps only positive monthly amounts, sorts them largest first with ties left in breakdown order,
// and cuts the list to count; a negative count gives an empty list. The pointers point into
// breakdown and are invalid once the estimate is destroyed or breakdown reallocates.
std::vector<const BenefitContribution*> CardEstimate::largestContributions(int count) const {
    std::vector<const BenefitContribution*> paying;
    for (const BenefitContribution& contribution : breakdown) {
        if (contribution.monthlyAmount > 0) paying.push_back(&contribution);
    }
    std::stable_sort(paying.begin(), paying.end(), [](const auto* a, const auto* b) {
        return a->monthlyAmount > b->monthlyAmount;
    });
    if (int(paying.size()) > count) paying.resize(size_t(std::max(count, 0)));
    return paying;
}

QString CardEstimate::largestContributionsText(int count) const {
    QStringList parts;
    for (const BenefitContribution* contribution : largestContributions(count)) {
        parts << contribution->category + QLatin1Char(' ') +
                     CommonUtils::getFormattedCurrency(contribution->monthlyAmount) +
                     QStringLiteral("원");
    }
    return parts.join(QStringLiteral(" · "));
}

// Formats tenths of a percent with one decimal, with the sign written separately: -5 reads
// "-0.5%", and a missing rate gives an empty string.
QString CardEstimate::rateText() const {
    if (!rateTenthsOfPercent) return {};
    const qint64 tenths = *rateTenthsOfPercent;
    const qint64 size = std::abs(tenths);
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 10) +
           QLatin1Char('.') + QString::number(size % 10) + QLatin1Char('%');
}

const BenefitReading& CardTermsCache::reading(const QString& category, const QString& summary,
                                              const QString& places, const QString& text) {
    // The four inputs are joined with newlines into one key, so each distinct combination is read
    // once and later calls return the stored reading.
    const QString key = category + QLatin1Char('\n') + summary + QLatin1Char('\n') + places +
                        QLatin1Char('\n') + text;
    auto [it, inserted] = readings_.try_emplace(key);
    if (inserted) it->second = CardTermsReader::readBenefit(category, summary, places, text);
    return it->second;
}

CardEstimator::CardEstimator(SpendingProfile profile, AdvisorConversions conversions,
                             std::shared_ptr<CardTermsCache> terms)
    : profile_(std::move(profile)),
      conversions_(conversions),
      terms_(terms ? std::move(terms) : std::make_shared<CardTermsCache>()) {
    // Refuses conversions outside isValid's ranges, which also keeps the per-litre division away
    // from a zero fuel price.
    if (!conversions_.isValid()) throw std::invalid_argument("conversion out of range");
}

std::optional<qint64> CardEstimator::readWonText(const QString& text) {
    // Reuses the required-spending reader by putting the text in the monthly-performance field of
    // an otherwise empty card.
    CardModel probe = CardModel::getEmptyCard();
    probe.monthlyPerformanceMin = text;
    return card_terms_detail::readRequiredSpending(probe);
}

qint64 CardEstimator::unitValue(RewardUnit unit) const {
    switch (unit) {
        case RewardUnit::Won:
            return 1;
        case RewardUnit::Point:
            return conversions_.pointValue;
        case RewardUnit::Mile:
            return conversions_.mileValue;
    }
    // Reached only for a value outside the enum.
    return 0;
}

const std::vector<char>& CardEstimator::matchesOf(const BenefitTerms& benefit) const {
    // matches_ is cached per place key, with one char flag per profile merchant in profile order,
    // so benefits sharing a place key share one vector.
    auto [it, inserted] = matches_.try_emplace(benefit.placeKey);
    if (inserted) {
        it->second.resize(profile_.merchants.size());
        for (size_t i = 0; i < profile_.merchants.size(); ++i) {
            const ProfileMerchantSpending& merchant = profile_.merchants[i];
            it->second[i] =
                benefit.place.matches(merchant.merchant, {merchant.kind, merchant.category});
        }
    }
    return it->second;
}

std::vector<const std::vector<char>*> CardEstimator::matchesOf(const CardTerms& terms) const {
    std::vector<const std::vector<char>*> matches;
    matches.reserve(terms.benefits.size());
    for (const BenefitTerms& benefit : terms.benefits)
        matches.push_back(benefit.isReadable() ? &matchesOf(benefit) : nullptr);
    return matches;
}

MonthEstimate CardEstimator::priceMonth(const CardTerms& terms, int month) const {
    return priceMonth(terms, month, matchesOf(terms));
}

MonthEstimate CardEstimator::priceMonth(
    const CardTerms& terms, int month, const std::vector<const std::vector<char>*>& matches) const {
    MonthEstimate result;
    result.yearMonth = profile_.months.value(month);
    result.qualifyingSpending = profile_.qualifyingSpending[size_t(month)];
    const qint64 required = terms.requiredSpending.value_or(0);
    // A missing requirement counts as 0 here, so every month meets it.
    result.requirementMet = result.qualifyingSpending >= required;
    // Takes the month from characters 4-5 of yearMonth, so "202403" gives 3, which is checked
    // against the benefit's month list.
    const int calendarMonth = result.yearMonth.mid(4, 2).toInt();
    const size_t count = terms.benefits.size();
    result.benefits.resize(count);

    // Holds per-benefit state for this month only: the merchant flags when active, the rate of the
    // reached stage, the won value per unit, and the count-limit tallies.
    struct Working {
        const std::vector<char>* matches = nullptr;
        qint64 rate = 0;
        qint64 unitValue = 1;
        int usedThisMonth = 0;
        QDate lastDay;
        int usedThatDay = 0;
    };
    std::vector<Working> working(count);
    for (size_t i = 0; i < count; ++i) {
        const BenefitTerms& benefit = terms.benefits[i];
        BenefitMonthResult& out = result.benefits[i];
        if (!benefit.isReadable()) continue;
        const qint64 q = result.qualifyingSpending;
        // A benefit is active when the card's requirement is met or the benefit waives it, the
        // benefit's own spending threshold is met, and either no months are listed or this
        // calendar month is listed.
        out.active = (result.requirementMet || benefit.withoutRequirement) &&
                     q >= benefit.requiredSpending &&
                     (benefit.months.isEmpty() || benefit.months.contains(calendarMonth));
        working[i].rate = benefit.rule->rateNumerator;
        // Staged rates replace the rule's rate with the reached stage's rate; below the first
        // stage the benefit is off.
        if (!benefit.rates.empty()) {
            out.stage = stageReached(benefit.rates, q);
            if (out.stage < 0)
                out.active = false;
            else
                working[i].rate = benefit.rates[out.stage].value;
        }
        if (!benefit.monthlyCaps.empty()) {
            const int capStage = stageReached(benefit.monthlyCaps, q);
            if (capStage < 0) {
                out.active = false;
            } else {
                out.cap = benefit.monthlyCaps[capStage].value;
                // With more than one cap stage, the shown stage follows the cap stage.
                if (benefit.monthlyCaps.size() > 1) out.stage = capStage;
            }
        }
        working[i].unitValue = unitValue(benefit.rule->unit);
        // An inactive benefit keeps a null match pointer, which the approval loop below skips.
        if (out.active) working[i].matches = matches[i];
    }

    // Each approval of the month, in time order, earns its best benefit and
    // every benefit that stacks.
    std::vector<std::pair<int, qint64>> stacked;  // (benefit, units) of one approval
    const size_t end = profile_.monthBegin[size_t(month) + 1];
    for (size_t at = profile_.monthBegin[size_t(month)]; at < end; ++at) {
        const ProfileApproval& approval = profile_.approvals[at];
        // Excluded and zero approvals earn nothing. Refunds have negative amounts; they pass and
        // are priced like purchases, then take the negative sign.
        if (approval.excluded || approval.amount == 0) continue;
        const qint64 size = std::abs(approval.amount);
        int best = -1;
        qint64 bestWon = 0;
        qint64 bestUnits = 0;
        // Benefits that stack earn beside the best of the others.
        stacked.clear();
        for (size_t i = 0; i < count; ++i) {
            Working& w = working[i];
            if (!w.matches || !(*w.matches)[size_t(approval.merchant)]) continue;
            const BenefitTerms& benefit = terms.benefits[i];
            // The per-approval minimum is compared with the absolute amount, so a refund of a
            // qualifying purchase also qualifies.
            if (size < benefit.minimumPerApproval) continue;
            // Count limits apply only to purchases: a refund is never blocked by them and does not
            // use them up. An approval with an invalid date skips the daily check.
            if (approval.amount > 0) {
                if (benefit.countPerMonth > 0 && w.usedThisMonth >= benefit.countPerMonth) continue;
                if (benefit.countPerDay > 0 && approval.date.isValid() &&
                    w.lastDay == approval.date && w.usedThatDay >= benefit.countPerDay)
                    continue;
            }
            qint64 units = unitsFor(*benefit.rule, w.rate, size, conversions_);
            // The units are still positive here because unitsFor got the absolute amount, so the
            // per-approval cap bounds their size before the sign is applied.
            if (benefit.capPerApproval) units = std::min(units, *benefit.capPerApproval);
            if (benefit.stacks) {
                stacked.emplace_back(int(i), units);
                continue;
            }
            const qint64 value = won::multiply(units, w.unitValue);
            // Only a strictly larger won value replaces the best, so on a tie the earlier benefit
            // in term order wins.
            if (best < 0 || value > bestWon) {
                best = int(i);
                bestWon = value;
                bestUnits = units;
            }
        }
        if (best < 0 && stacked.empty()) continue;
        if (best >= 0) {
            // Every other non-stacking benefit whose merchant flag is set for this approval counts
            // one approval taken by others.
            for (size_t i = 0; i < count; ++i) {
                if (int(i) != best && !terms.benefits[i].stacks && working[i].matches &&
                    (*working[i].matches)[size_t(approval.merchant)])
                    ++result.benefits[i].takenByOthers;
            }
            stacked.emplace_back(best, bestUnits);
        }
        for (const auto& [index, units] : stacked) {
            Working& chosen = working[size_t(index)];
            BenefitMonthResult& out = result.benefits[size_t(index)];
            // The approval's sign is applied only here, so a refund lowers earned and spending for
            // the benefits it passes through.
            const qint64 sign = approval.amount < 0 ? -1 : 1;
            out.earned = won::add(out.earned, sign * units);
            out.spending = won::add(out.spending, approval.amount);
            ++out.approvalCount;
            if (std::find(out.merchants.begin(), out.merchants.end(), approval.merchant) ==
                out.merchants.end())
                out.merchants.push_back(approval.merchant);
            if (approval.amount > 0) {
                ++chosen.usedThisMonth;
                // usedThatDay restarts whenever the approval's date differs from the last one
                // counted, which relies on approvals arriving in time order.
                if (chosen.lastDay != approval.date) {
                    chosen.lastDay = approval.date;
                    chosen.usedThatDay = 0;
                }
                ++chosen.usedThatDay;
            }
        }
    }

    // Each benefit's own cap, then the caps several benefits share.
    for (size_t i = 0; i < count; ++i) {
        BenefitMonthResult& out = result.benefits[i];
        // Paid is earned clipped to the cap, so a month whose net earned is negative stays
        // negative.
        out.paid = out.cap ? std::min(out.earned, *out.cap) : out.earned;
        if (out.cap) out.remainingCap = std::max<qint64>(0, *out.cap - out.paid);
    }
    for (const SharedCapTerms& shared : terms.sharedCaps) {
        // Shared caps are filled in the order of shared.benefits. For example, a 10,000 cap over
        // members paid 7,000 and 6,000 leaves 7,000 and 3,000 with 0 remaining. A negative paid
        // does not use up the cap.
        qint64 left = shared.cap;
        for (int member : shared.benefits) {
            BenefitMonthResult& out = result.benefits[size_t(member)];
            out.paid = std::min(out.paid, std::max<qint64>(left, 0));
            left -= std::max<qint64>(out.paid, 0);
        }
        left = std::max<qint64>(left, 0);
        for (int member : shared.benefits) {
            BenefitMonthResult& out = result.benefits[size_t(member)];
            // Each member's remaining cap becomes the smaller of its own remaining cap and the
            // shared remainder.
            out.remainingCap = out.remainingCap ? std::min(*out.remainingCap, left) : left;
        }
        result.sharedCapRemaining.push_back(left);
    }
    for (size_t i = 0; i < count; ++i) {
        BenefitMonthResult& out = result.benefits[i];
        // Conversion to won comes after all caps, because caps are counted in the benefit's own
        // units.
        out.paidWon = won::multiply(out.paid, working[i].unitValue);
        result.totalWon = won::add(result.totalWon, out.paidWon);
    }
    return result;
}

CardEstimate CardEstimator::estimate(const CardModel& card) const {
    CardEstimate estimate;
    estimate.card = card;
    // Every benefit reading goes through terms_, so estimators sharing that cache read each
    // identical benefit only once.
    const CardTerms terms = CardTermsReader::read(
        card,
        [this](const QString& category, const QString& summary, const QString& places,
               const QString& text) -> const BenefitReading& {
            return terms_->reading(category, summary, places, text);
        });
    // Without a readable requirement and fee no figure is computed; when both are missing, the
    // requirement is the one reported.
    if (!terms.requiredSpending || !terms.annualFee) {
        estimate.status = CardEstimate::Status::Unreadable;
        estimate.statusText = !terms.requiredSpending
                                  ? QStringLiteral("전월실적 조건을 읽을 수 없음")
                                  : QStringLiteral("연회비를 읽을 수 없음");
        return estimate;
    }
    estimate.requiredMonthlySpending = *terms.requiredSpending;
    estimate.annualFee = *terms.annualFee;
    estimate.statesCaps = terms.statesCaps();

    try {
        // For example, an annual fee of 10,000 gives a monthly fee of 833.
        estimate.monthlyFee = won::divideRounded(*terms.annualFee, 12);
        const qint64 months = profile_.monthCount();
        const size_t count = terms.benefits.size();
        std::vector<qint64> paidWon(count, 0);
        std::vector<qint64> earnedWon(count, 0);
        std::vector<qint64> spending(count, 0);
        std::vector<std::vector<int>> merchants(count);
        estimate.breakdown.resize(count);
        // The match vectors are gathered once and shared by all months.
        const auto matches = matchesOf(terms);
        for (int month = 0; month < profile_.monthCount(); ++month) {
            MonthEstimate priced = priceMonth(terms, month, matches);
            if (priced.requirementMet) ++estimate.monthsRequirementMet;
            for (size_t i = 0; i < count; ++i) {
                const BenefitMonthResult& out = priced.benefits[i];
                const qint64 value =
                    terms.benefits[i].isReadable() ? unitValue(terms.benefits[i].rule->unit) : 0;
                paidWon[i] = won::add(paidWon[i], out.paidWon);
                // Earned is converted at the same unit value but before caps, and it feeds
                // monthlyBeforeCaps.
                earnedWon[i] = won::add(earnedWon[i], won::multiply(out.earned, value));
                spending[i] = won::add(spending[i], out.spending);
                estimate.breakdown[i].matchedApprovalCount += out.approvalCount;
                estimate.breakdown[i].approvalsTakenByOtherBenefits += out.takenByOthers;
                for (int merchant : out.merchants) {
                    if (std::find(merchants[i].begin(), merchants[i].end(), merchant) ==
                        merchants[i].end())
                        merchants[i].push_back(merchant);
                }
                // The cap, remaining cap and stage text are taken from the first profile month
                // only.
                if (month == 0) {
                    BenefitContribution& shown = estimate.breakdown[i];
                    if (out.cap) shown.monthlyCapWon = won::multiply(*out.cap, value);
                    if (out.remainingCap)
                        shown.remainingCapWon = won::multiply(*out.remainingCap, value);
                    const BenefitTerms& benefit = terms.benefits[i];
                    if (out.stage >= 0) {
                        const auto& stages =
                            benefit.rates.empty() ? benefit.monthlyCaps : benefit.rates;
                        shown.stageText = stageLabel(stages[out.stage].fromSpending);
                    }
                }
            }
            estimate.months.push_back(std::move(priced));
        }
        for (size_t i = 0; i < count; ++i) {
            const BenefitTerms& benefit = terms.benefits[i];
            BenefitContribution& shown = estimate.breakdown[i];
            shown.category = benefit.category;
            shown.summary = benefit.summary;
            shown.rule = benefit.rule;
            shown.exclusionReason = benefit.exclusionReason;
            shown.conditions = benefit.conditions;
            shown.statesCap = benefit.hasCap();
            std::sort(merchants[i].begin(), merchants[i].end());
            for (int merchant : merchants[i])
                shown.matchedMerchants << profile_.merchants[size_t(merchant)].merchant;
            // Unreadable benefits and a profile with no months keep zero amounts, so they add
            // nothing to monthlyBenefit.
            if (!benefit.isReadable() || months == 0) continue;
            // Averages over every profile month, including months where the benefit was inactive:
            // 9,000 paid over 3 months gives 3,000 a month.
            shown.monthlyAmount = won::divideRounded(paidWon[i], months);
            shown.monthlyBeforeCaps = won::divideRounded(earnedWon[i], months);
            shown.matchedMonthlySpending = won::divideRounded(spending[i], months);
            estimate.monthlyBenefit = won::add(estimate.monthlyBenefit, shown.monthlyAmount);
        }
        // Failing the requirement in every month sets this status, but the figure below is still
        // computed.
        if (months > 0 && estimate.monthsRequirementMet == 0) {
            estimate.status = CardEstimate::Status::RequiredSpendingNotMet;
            estimate.statusText =
                QStringLiteral("전월실적 미달 (필요 %1원)")
                    .arg(CommonUtils::getFormattedCurrency(estimate.requiredMonthlySpending));
        }
        estimate.figure = won::subtract(estimate.monthlyBenefit, estimate.monthlyFee);
        if (profile_.monthlyAverageTotal > 0) {
            // For example, a figure of 12,000 won on 600,000 won of monthly spending gives 200
            // basis points and 20 tenths, which rateText shows as "2.0%".
            estimate.rateBasisPoints = won::divideRounded(won::multiply(estimate.figure, 10000),
                                                          profile_.monthlyAverageTotal);
            estimate.rateTenthsOfPercent = won::divideRounded(won::multiply(estimate.figure, 1000),
                                                              profile_.monthlyAverageTotal);
        }
    } catch (const won::OverflowError&) {
        // A fresh estimate drops every partial figure and keeps only the card.
        estimate = CardEstimate{};
        estimate.card = card;
        estimate.status = CardEstimate::Status::Unreadable;
        estimate.statusText = QStringLiteral("금액이 너무 커서 계산할 수 없음");
    }
    return estimate;
}

std::vector<CardEstimate> CardEstimator::rank(const QList<CardModel>& cards) const {
    std::vector<CardEstimate> estimates;
    estimates.reserve(size_t(cards.size()));
    for (const CardModel& card : cards) estimates.push_back(estimate(card));
    // Cards with a figure come first, largest figure first. Cards without one, and ties, are
    // ordered by name and then by id.
    std::sort(estimates.begin(), estimates.end(), [](const CardEstimate& a, const CardEstimate& b) {
        if (a.hasFigure() != b.hasFigure()) return a.hasFigure();
        if (a.hasFigure() && a.figure != b.figure) return a.figure > b.figure;
        if (a.card.qdCardName != b.card.qdCardName) return a.card.qdCardName < b.card.qdCardName;
        return a.card.qdCardId < b.card.qdCardId;
    });
    return estimates;
}

}  // namespace quendra
