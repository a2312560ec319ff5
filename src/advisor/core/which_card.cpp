/*
 * Answers which held card to pay with at a shop, and which spending to move between cards so one
 * of them reaches a stage. The constructor prices each card once: its newest month as a one-month
 * profile with an extra placeholder merchant and approval, plus one match column per benefit,
 * priced with the placeholder at zero as the base. option() copies that state, renames the
 * placeholder to the shop, gives it the amount and reprices, so the card's gain is the difference
 * from its base. rank() does this for every card and sorts the results, and plan() reprices whole
 * months with approvals moved from one card to another.
 */
#include "which_card.h"

#include <algorithm>
#include <map>

#include "card_status_line.h"
#include "common_utils.h"
#include "merchant_category.h"
#include "merchant_kinds.h"
#include "won_arithmetic.h"

namespace quendra {
namespace {

// The merchant name of the payment being priced; no real shop is called so.
const QString kSlotName = QStringLiteral("\u0001payment");

// "약 6만원", "약 8천원": how people say an amount they move around.
QString roughWon(qint64 amount) {
    // Rounds half up to the nearest 만 or 천 won: 64,999 gives (64,999 + 5,000) / 10,000 = 6, "약
    // 6만원"; 7,600 gives 8,100 / 1,000 = 8, "약 8천원".
    if (amount >= 10'000) return QStringLiteral("약 %1만원").arg((amount + 5'000) / 10'000);
    // Amounts under 500 would round to zero, so at least 1 is shown.
    return QStringLiteral("약 %1천원").arg(std::max<qint64>(1, (amount + 500) / 1'000));
}

// Won value of one reward unit, used to show a remaining cap in won; 0 for a benefit without a
// rule.
qint64 unitValue(const BenefitTerms& benefit, const AdvisorConversions& conversions) {
    if (!benefit.rule) return 0;
    switch (benefit.rule->unit) {
        case RewardUnit::Won:
            return 1;
        case RewardUnit::Point:
            return conversions.pointValue;
        case RewardUnit::Mile:
            return conversions.mileValue;
    }
    return 0;
}

// Refunds and zero amounts are skipped along with excluded approvals.
bool isCounted(const MyCardApprovalModel& approval) {
    return approval.perfExclusionReason.trimmed().isEmpty() && approval.approvedAmt > 0;
}

}  // namespace

// Keeps the last index whose start was reached, or -1 when the spending is below every start. E.g.
// with starts {300,000, 700,000}: 500,000 gives 0, 800,000 gives 1 and 100,000 gives -1.
int HeldCardMonth::stageAt(qint64 spending) const {
    int reached = -1;
    for (size_t i = 0; i < stageStarts.size(); ++i) {
        if (stageStarts[i] <= spending) reached = int(i);
    }
    return reached;
}

std::optional<qint64> HeldCardMonth::missingToNextStage() const {
    const int next = stage() + 1;
    if (next >= int(stageStarts.size())) return std::nullopt;
    return stageStarts[size_t(next)] - countedSpending;
}

// Falls back to index + 1 when the document gave no number, so -1 (no stage) becomes 0.
qint64 HeldCardMonth::stageNumber(int index) const {
    if (index >= 0 && size_t(index) < stageNumbers.size()) return stageNumbers[size_t(index)];
    return index + 1;
}

HeldCardMonth HeldCardMonth::fromDocument(const MyCardModel& held,
                                          const std::optional<CardModel>& catalogueCard) {
    HeldCardMonth month;
    month.cardId = held.card.qdCardId.isEmpty() ? held.cardId : held.card.qdCardId;
    month.cardName = held.cardName;
    if (catalogueCard) month.terms = CardTermsReader::read(*catalogueCard);
    // Only the first month key is read. Without one, or without a performance for it, the card
    // keeps no approvals and no stages.
    if (held.yearMonthKeys.isEmpty()) return month;
    month.yearMonth = held.yearMonthKeys.front();
    const auto found = held.monthlyPerformances.find(month.yearMonth);
    if (found == held.monthlyPerformances.end() || !found->second) return month;
    const MyCardMonthlyPerformanceModel& performance = *found->second;
    month.approvals = performance.countedApprovals;
    month.countedSpending = performance.perfIncludedAmtSum;
    // Stage starts and numbers come only from the first performance, in document order.
    if (!performance.performances.empty() && performance.performances.front()) {
        const MyCardPerformanceModel& first = *performance.performances.front();
        for (const MyCardBenefitStagePtr& stage : first.stages) {
            month.stageStarts.push_back(stage->startAmount);
            month.stageNumbers.push_back(stage->binNo);
        }
        month.periodEnd = CardStatusLine::lastDay(first, month.yearMonth);
    }
    return month;
}

WhichCardAdvisor::WhichCardAdvisor(std::vector<HeldCardMonth> cards,
                                   std::vector<MyCardApprovalPtr> history,
                                   MerchantClassFunction classOf, AdvisorConversions conversions)
    : cards_(std::move(cards)),
      history_(std::move(history)),
      classOf_(std::move(classOf)),
      conversions_(conversions) {
    if (!conversions_.isValid()) throw std::invalid_argument("conversion out of range");
    for (const HeldCardMonth& card : cards_) {
        // The empty entry keeps priced_ aligned with cards_ index for index; option() reads it as
        // a card without terms.
        if (!card.terms) {
            priced_.emplace_back();
            continue;
        }
        std::vector<MyCardApprovalPtr> approvals = card.approvals;
        // The payment comes last: without a time it sorts after the month's approvals.
        auto slot = std::make_shared<MyCardApprovalModel>();
        slot->merchantName = kSlotName;
        slot->approvedAmt = 1;
        approvals.push_back(slot);
        Priced priced;
        // An empty month key is replaced by a fixed key so the card still gets one priced month.
        priced.profile = SpendingProfile::fromMonths(
            {{card.yearMonth.isEmpty() ? QStringLiteral("000001") : card.yearMonth, approvals,
              card.countedSpending}},
            classOf_);
        // Sorting in fromMonths reordered the rows, so the placeholder's index is found again by
        // its name.
        for (size_t i = 0; i < priced.profile.merchants.size(); ++i) {
            priced.profile.merchants[i].approvals.clear();  // not priced; keeps copies small
            if (priced.profile.merchants[i].merchant == kSlotName) priced.slotMerchant = int(i);
        }
        for (size_t i = 0; i < priced.profile.approvals.size(); ++i) {
            if (priced.profile.approvals[i].merchant == priced.slotMerchant)
                priced.slotApproval = i;
        }
        priced.profile.approvals[priced.slotApproval].amount = 0;  // priced without it
        std::vector<const std::vector<char>*> pointers;
        for (const BenefitTerms& benefit : card.terms->benefits) {
            // One char per merchant row. The placeholder's column stays 0 here, so the base never
            // pays on it.
            std::vector<char> matches(priced.profile.merchants.size(), 0);
            if (benefit.isReadable()) {
                for (size_t i = 0; i < matches.size(); ++i) {
                    const ProfileMerchantSpending& merchant = priced.profile.merchants[i];
                    matches[i] = int(i) != priced.slotMerchant &&
                                 benefit.place.matches(merchant.merchant,
                                                       {merchant.kind, merchant.category});
                }
            }
            priced.matches.push_back(std::move(matches));
        }
        // Pointers are taken only after every column is pushed, because a push can reallocate
        // priced.matches. An unreadable benefit gets nullptr.
        for (size_t i = 0; i < priced.matches.size(); ++i)
            pointers.push_back(card.terms->benefits[i].isReadable() ? &priced.matches[i] : nullptr);
        const CardEstimator estimator(priced.profile, conversions_, termsCache_);
        priced.base = estimator.priceMonth(*card.terms, 0, pointers);
        priced_.push_back(std::move(priced));
    }
}

// The first table word found anywhere in the shop text decides the reason; e.g. "구청 지방세" contains
// 지방세 and gives 세금 납부. The result is empty when no word matches.
QString WhichCardAdvisor::excludedKindOf(const QString& shop) {
    static const std::pair<const char16_t*, const char16_t*> kinds[] = {
        {u"상품권", u"상품권 구매"},  {u"기프트카드", u"상품권 구매"}, {u"국세", u"세금 납부"},
        {u"지방세", u"세금 납부"},    {u"세금", u"세금 납부"},         {u"공과금", u"공과금 납부"},
        {u"관리비", u"아파트관리비"},
    };
    for (const auto& [word, reason] : kinds) {
        if (shop.contains(QStringView(word))) return QString::fromUtf16(reason);
    }
    return {};
}

WhichCardOption WhichCardAdvisor::option(size_t index, const QString& shop,
                                         const MerchantClass& shopClass, qint64 amount,
                                         const QString& excluded) const {
    const HeldCardMonth& card = cards_[index];
    WhichCardOption option;
    option.cardId = card.cardId;
    option.cardName = card.cardName;
    // This check comes before the terms check, so a card without terms still gets this reason.
    if (!excluded.isEmpty()) {
        option.reason = WhichCardOption::Reason::ExcludedKind;
        option.excludedBecause = excluded;
        option.line = QStringLiteral("%1: 실적·혜택 제외").arg(excluded);
        return option;
    }
    if (!priced_[index]) {
        option.reason = WhichCardOption::Reason::NoTerms;
        option.line = QStringLiteral("카드 혜택 정보를 읽지 못했어요");
        return option;
    }
    const Priced& priced = *priced_[index];
    const CardTerms& terms = *card.terms;
    // These are copies, so the pre-priced state stays untouched for the next call.
    SpendingProfile profile = priced.profile;
    ProfileMerchantSpending& slot = profile.merchants[size_t(priced.slotMerchant)];
    slot.merchant = shop;
    slot.kind = shopClass.kind;
    slot.category = shopClass.category;
    profile.approvals[priced.slotApproval].amount = amount;
    std::vector<std::vector<char>> matches = priced.matches;
    std::vector<const std::vector<char>*> pointers;
    for (size_t i = 0; i < matches.size(); ++i) {
        const BenefitTerms& benefit = terms.benefits[i];
        if (!benefit.isReadable()) {
            pointers.push_back(nullptr);
            continue;
        }
        // Only the placeholder's column changes; the other merchants keep the matches computed in
        // the constructor.
        matches[i][size_t(priced.slotMerchant)] = benefit.place.matches(shop, shopClass);
        pointers.push_back(&matches[i]);
    }
    const MonthEstimate with =
        CardEstimator(profile, conversions_, termsCache_).priceMonth(terms, 0, pointers);
    option.earned = std::max<qint64>(0, with.totalWon - priced.base.totalWon);

    // The benefit that pays most on it, or one that would but for its cap.
    int paying = -1;
    qint64 most = 0;
    // Strictly greater keeps the first of equal increases. If no benefit's pay rose, paying stays
    // -1.
    for (size_t i = 0; i < with.benefits.size(); ++i) {
        const qint64 added = with.benefits[i].paidWon - priced.base.benefits[i].paidWon;
        if (added > most) {
            most = added;
            paying = int(i);
        }
    }
    if (paying >= 0) {
        const BenefitTerms& benefit = terms.benefits[size_t(paying)];
        option.reason = WhichCardOption::Reason::Benefit;
        option.benefit = benefit.summary;
        if (const auto left = with.benefits[size_t(paying)].remainingCap)
            option.capLeft = won::multiply(*left, unitValue(benefit, conversions_));
        // The benefit says what it pays itself; what the payment moves on the
        // card's other benefits (one stacked on top, a shared cap) is told apart.
        option.line = QStringLiteral("%1 %2").arg(benefit.summary, wonText(most));
        if (option.capLeft)
            option.line += QStringLiteral(" · 남은 한도 %1").arg(wonText(*option.capLeft));
        // The total change minus the leading benefit's share. E.g. a total of +1,200 with the
        // leading benefit at +1,500 gives others −300.
        const qint64 others = with.totalWon - priced.base.totalWon - most;
        if (others > 0) {
            option.line += QStringLiteral(" · 다른 혜택 +%1").arg(wonText(others));
        } else if (others < 0) {
            option.line += QStringLiteral(" · 다른 혜택 −%1").arg(wonText(-others));
        }
    } else {
        // The first benefit that matches the shop, is active, accepts this amount and has a cap at
        // or below zero is reported as used up, not as nothing matching.
        for (size_t i = 0; i < with.benefits.size(); ++i) {
            const BenefitTerms& benefit = terms.benefits[i];
            const BenefitMonthResult& result = with.benefits[i];
            if (!pointers[i] || !(*pointers[i])[size_t(priced.slotMerchant)] || !result.active ||
                amount < benefit.minimumPerApproval || !result.remainingCap ||
                *result.remainingCap > 0)
                continue;
            option.reason = WhichCardOption::Reason::CapUsedUp;
            option.benefit = benefit.summary;
            option.capLeft = 0;
            option.line = QStringLiteral("%1 한도를 다 썼어요").arg(benefit.summary);
            break;
        }
        if (option.reason != WhichCardOption::Reason::CapUsedUp)
            option.line = QStringLiteral("이 가게에 맞는 혜택이 없어요");
    }

    // E.g. counted 280,000 with the next start at 300,000: a payment of 30,000 reaches the stage,
    // while 15,000 leaves missingAfter at 5,000.
    const int before = card.stage();
    const int after = card.stageAt(won::add(card.countedSpending, amount));
    if (after > before) {
        option.reachesNextStage = true;
        option.nextStageNumber = card.stageNumber(after);
        // The month is repriced at the new stage. stageGain is the rise over the price with the
        // payment at the old stage, and profile can be moved because it is not read afterwards.
        profile.qualifyingSpending[0] = won::add(card.countedSpending, amount);
        const MonthEstimate raised = CardEstimator(std::move(profile), conversions_, termsCache_)
                                         .priceMonth(terms, 0, pointers);
        option.stageGain = std::max<qint64>(0, raised.totalWon - with.totalWon);
        option.line += QStringLiteral(" · 이 결제로 %1구간 도달").arg(option.nextStageNumber);
        if (option.stageGain > 0)
            option.line += QStringLiteral(" (이번 달 혜택 +%1)").arg(wonText(option.stageGain));
    } else if (const auto missing = card.missingToNextStage()) {
        option.missingAfter = *missing - amount;
        option.line +=
            QStringLiteral(" · 결제 후 다음 구간까지 %1").arg(wonText(*option.missingAfter));
    }
    return option;
}

WhichCardAnswer WhichCardAdvisor::rank(const QString& shopText,
                                       std::optional<qint64> amount) const {
    WhichCardAnswer answer;
    answer.shop = shopText.trimmed();
    const MerchantClass shopClass = classOf_(answer.shop);
    answer.kind = shopClass.kind;
    // A missing or non-positive amount falls back to the shop's usual amount, then to
    // kDefaultAmount; usualAmount says which was used.
    if (amount && *amount > 0) {
        answer.amount = *amount;
    } else {
        const auto usual = usualAmountAt(answer.shop);
        answer.amount = usual.value_or(kDefaultAmount);
        answer.usualAmount = usual.has_value();
    }
    const QString excluded = excludedKindOf(answer.shop);
    for (size_t i = 0; i < cards_.size(); ++i)
        answer.options.push_back(option(i, answer.shop, shopClass, answer.amount, excluded));
    const auto known = [](const WhichCardOption& option) {
        return option.reason != WhichCardOption::Reason::NoTerms;
    };
    // Cards with terms come first, then a higher value(), then a higher earned, then card name.
    std::stable_sort(answer.options.begin(), answer.options.end(),
                     [&known](const WhichCardOption& a, const WhichCardOption& b) {
                         if (known(a) != known(b)) return known(a);
                         if (a.value() != b.value()) return a.value() > b.value();
                         if (a.earned != b.earned) return a.earned > b.earned;
                         return a.cardName < b.cardName;
                     });
    return answer;
}

std::optional<qint64> WhichCardAdvisor::usualAmountAt(const QString& shopText) const {
    const QString shop = shopText.trimmed();
    if (shop.isEmpty()) return std::nullopt;
    std::vector<qint64> amounts;
    for (const MyCardApprovalPtr& approval : history_) {
        if (!approval || !isCounted(*approval)) continue;
        // Exact names and names showing the shop as a brand word both count.
        if (approval->merchantName == shop ||
            merchant_kinds::nameShowsBrand(approval->merchantName, shop))
            amounts.push_back(approval->approvedAmt);
    }
    if (amounts.empty()) return std::nullopt;
    std::sort(amounts.begin(), amounts.end());
    // Lower median: for {3,000, 5,000, 8,000, 12,000} the index is (4 − 1) / 2 = 1, which gives
    // 5,000.
    return amounts[(amounts.size() - 1) / 2];
}

std::vector<FrequentShop> WhichCardAdvisor::frequentShops(int count) const {
    std::map<QString, int> counts;
    for (const MyCardApprovalPtr& approval : history_) {
        if (approval && isCounted(*approval) && !approval->merchantName.trimmed().isEmpty())
            ++counts[approval->merchantName.trimmed()];
    }
    std::vector<std::pair<QString, int>> ordered(counts.begin(), counts.end());
    // Most approvals first; equal counts stay in the map's name order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // A negative count becomes zero and leaves no shops.
    if (int(ordered.size()) > count) ordered.resize(size_t(std::max(count, 0)));
    std::vector<FrequentShop> shops;
    for (const auto& [shop, approvals] : ordered) {
        // No amount is passed, so each shop is priced at its usual amount.
        WhichCardAnswer answer = rank(shop);
        FrequentShop frequent{shop, approvals, answer.amount, {}};
        if (!answer.options.empty()) frequent.best = std::move(answer.options.front());
        shops.push_back(std::move(frequent));
    }
    return shops;
}

QStringList WhichCardAdvisor::completions() const {
    QStringList names;
    std::map<QString, int> counts;
    // Unlike frequentShops, excluded approvals and refunds are counted too. Category-table
    // keywords not already listed follow the names from the history.
    for (const MyCardApprovalPtr& approval : history_) {
        if (approval && !approval->merchantName.trimmed().isEmpty())
            ++counts[approval->merchantName.trimmed()];
    }
    std::vector<std::pair<QString, int>> ordered(counts.begin(), counts.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& entry : ordered) names << entry.first;
    for (const QString& brand : MerchantCategoryTable::keywords()) {
        if (!names.contains(brand)) names << brand;
    }
    return names;
}

// Prices one month from the given approvals, with stageSpending deciding the stage and no match
// columns passed; returns 0 without terms.
qint64 WhichCardAdvisor::monthTotal(const HeldCardMonth& card,
                                    const std::vector<MyCardApprovalPtr>& approvals,
                                    qint64 stageSpending) const {
    if (!card.terms) return 0;
    const SpendingProfile profile = SpendingProfile::fromMonths(
        {{card.yearMonth.isEmpty() ? QStringLiteral("000001") : card.yearMonth, approvals,
          stageSpending}},
        classOf_);
    return CardEstimator(profile, conversions_, termsCache_).priceMonth(*card.terms, 0).totalWon;
}

std::vector<SpendingMove> WhichCardAdvisor::plan() const {
    std::vector<SpendingMove> moves;
    // The merchant's kind, or its category when it has no kind.
    const auto kindOf = [this](const MyCardApprovalModel& approval) {
        const MerchantClass merchantClass = classOf_(approval.merchantName);
        return merchantClass.kind.isEmpty() ? merchantClass.category : merchantClass.kind;
    };
    for (const HeldCardMonth& to : cards_) {
        const auto missing = to.missingToNextStage();
        if (!to.terms || !missing || *missing <= 0) continue;
        const qint64 toBase = monthTotal(to, to.approvals, to.countedSpending);
        std::optional<SpendingMove> best;
        for (const HeldCardMonth& from : cards_) {
            // A giving card needs terms and the same month key as the receiving card.
            if (&from == &to || !from.terms || from.yearMonth != to.yearMonth) continue;
            const qint64 fromBase = monthTotal(from, from.approvals, from.countedSpending);
            // The giving card's usual spending by kind, each kind with what
            // moving it alone costs per won.
            std::map<QString, std::vector<MyCardApprovalPtr>> byKind;
            for (const MyCardApprovalPtr& approval : from.approvals) {
                if (approval && isCounted(*approval)) byKind[kindOf(*approval)].push_back(approval);
            }
            struct Group {
                QString kind;
                std::vector<MyCardApprovalPtr> approvals;
                qint64 amount = 0;
                double lossPerWon = 0;
            };
            std::vector<Group> groups;
            for (auto& [kind, approvals] : byKind) {
                Group group{kind, approvals, 0, 0};
                for (const auto& approval : approvals)
                    group.amount = won::add(group.amount, approval->approvedAmt);
                std::vector<MyCardApprovalPtr> kept;
                for (const auto& approval : from.approvals) {
                    if (std::find(approvals.begin(), approvals.end(), approval) == approvals.end())
                        kept.push_back(approval);
                }
                // The stage spending is lowered by the group's amount, so the loss includes any
                // stage the giving card drops to. The max on the next line keeps the divisor at
                // least 1.
                const qint64 loss =
                    fromBase - monthTotal(from, kept, from.countedSpending - group.amount);
                group.lossPerWon = double(loss) / double(std::max<qint64>(group.amount, 1));
                groups.push_back(std::move(group));
            }
            // Cheapest loss per won first; among equal costs, the larger group comes first.
            std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
                if (a.lossPerWon != b.lossPerWon) return a.lossPerWon < b.lossPerWon;
                return a.amount > b.amount;
            });
            // The cheapest kinds first, the largest payments of each first,
            // only until the stage is reached.
            SpendingMove move;
            std::vector<MyCardApprovalPtr> moved;
            for (Group& group : groups) {
                // A group is entered only while the amount is still short, so every listed kind
                // moves at least one payment. The total can overshoot: with 50,000 missing, 편의점
                // (25,000, 15,000) and then 카페 (20,000, 10,000) move 60,000, shown as "약 6만원".
                if (move.amount >= *missing) break;
                std::stable_sort(
                    group.approvals.begin(), group.approvals.end(),
                    [](const auto& a, const auto& b) { return a->approvedAmt > b->approvedAmt; });
                move.kinds << group.kind;
                for (const MyCardApprovalPtr& approval : group.approvals) {
                    if (move.amount >= *missing) break;
                    move.amount = won::add(move.amount, approval->approvedAmt);
                    moved.push_back(approval);
                }
            }
            if (move.amount < *missing) continue;
            std::vector<MyCardApprovalPtr> received = to.approvals;
            received.insert(received.end(), moved.begin(), moved.end());
            std::vector<MyCardApprovalPtr> kept;
            for (const auto& approval : from.approvals) {
                if (std::find(moved.begin(), moved.end(), approval) == moved.end())
                    kept.push_back(approval);
            }
            // Both cards are repriced as whole months, with the moved approvals and the stage
            // spending shifted from one to the other.
            move.gain = monthTotal(to, received, to.countedSpending + move.amount) - toBase;
            move.loss = fromBase - monthTotal(from, kept, from.countedSpending - move.amount);
            // A move needs a gain larger than its loss. A later giver replaces the best only with
            // a strictly higher net, so each receiving card gets at most one move.
            if (move.gain <= move.loss) continue;
            if (best && best->net() >= move.net()) continue;
            move.toCardId = to.cardId;
            move.toCardName = to.cardName;
            move.fromCardId = from.cardId;
            move.fromCardName = from.cardName;
            move.stageNumber = to.stageNumber(to.stageAt(to.countedSpending + move.amount));
            move.line =
                QStringLiteral("%1 지출 %2을 %3로 → %4구간, 혜택 +%5")
                    .arg(move.kinds.join(QStringLiteral("·")), roughWon(move.amount), to.cardName)
                    .arg(move.stageNumber)
                    .arg(wonText(move.net()));
            best = std::move(move);
        }
        if (best) moves.push_back(std::move(*best));
    }
    return moves;
}

}  // namespace quendra
