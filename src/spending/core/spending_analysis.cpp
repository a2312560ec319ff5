/*
 * Analyses card spending month by month, counting only cards whose details have loaded. The
 * constructor sorts cards into analysed and missing, and collects every month key newest first.
 * analyseMonth walks each card's counted approvals for one month: it sums the spending,
 * categorises merchants through a MerchantCategoryTable, fills benefit and stage figures, and
 * compares the total with the calendar's previous month. It then groups the approvals by category,
 * merchant and exclusion reason. All arithmetic is checked and throws SpendingOverflowError
 * instead of wrapping.
 */
#include "spending_analysis.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "common_utils.h"
#include "merchant_category.h"
#include "timeline_box_texts.h"
#include "year_month.h"

namespace quendra {
namespace {

const QString kNoBenefit = QStringLiteral("받은 혜택이 없어요.");

QString won(qint64 amount) {
    return CommonUtils::getFormattedCurrency(amount);
}

// A card is analysed only when its details have loaded without failing and are not still loading;
// the rest go to missing_.
bool isAnalysed(const MyCardPtr& card) {
    return card && card->isDetailInfoLoaded && !card->isDetailInfoFailed &&
           !card->isLoadingDetailInfo;
}

// Null when the card has no record for that month key.
MyCardMonthlyPerformancePtr performanceOf(const MyCardModel& card, const QString& month) {
    const auto it = card.monthlyPerformances.find(month);
    return it == card.monthlyPerformances.end() ? nullptr : it->second;
}

MyCardMonthlyBenefitPtr benefitOf(const MyCardModel& card, const QString& month) {
    const auto it = card.monthlyBenefits.find(month);
    return it == card.monthlyBenefits.end() ? nullptr : it->second;
}

// The card's "사용 금액" of the month: the record's approvals once per tran_id,
// summed with a check (the record's own sum could have wrapped).
qint64 spendingOf(const MyCardMonthlyPerformanceModel& monthly) {
    qint64 sum = 0;
    for (const auto& approval : monthly.countedApprovals)
        sum = checkedAdd(sum, approval->approvedAmt);
    return sum;
}

// Used with stable_sort, so approvals that tie keep card order and then record order.
bool earlier(const SpendingApproval& a, const SpendingApproval& b) {
    return MyCardApprovalModel::approvedEarlier(a.approval, b.approval);
}

qint64 checkedMultiply(qint64 a, qint64 b) {
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        throw SpendingOverflowError("a benefit value does not fit in 64 bits");
    return product;
}

void fillBenefits(CardMonthSpending& row, const MyCardModel& card, const QString& month,
                  const RewardWonValues& values) {
    // Without a benefit record the discount, point and mileage fields keep their defaults.
    const auto benefit = benefitOf(card, month);
    row.hasBenefitRecord = benefit != nullptr;
    if (benefit) {
        row.discount = benefit->discountSum;
        row.points = benefit->pointSum;
        row.mileage = benefit->mileageSum;
        row.benefitText = benefit->formattedTotalBenefit();
    }
    // The my-cards tab's text for a month without anything received.
    if (row.benefitText.isEmpty()) row.benefitText = kNoBenefit;
    // Points and mileage are converted to won with the given unit values; e.g. discount 1,000 plus
    // 500 points at 1 is 1,500, which over 30,000 spent gives 50 tenths, "5.0%". No spending gives
    // no rate and no text.
    const qint64 won =
        checkedAdd(checkedAdd(row.discount, checkedMultiply(row.points, values.pointValue)),
                   checkedMultiply(row.mileage, values.mileValue));
    row.returnRateTenths = percentTenths(won, row.spending);
    if (row.returnRateTenths) {
        row.returnRateText =
            QStringLiteral("사용액 대비 혜택 ") + formatPercentTenths(*row.returnRateTenths);
    }
}

void fillStage(CardMonthSpending& row, const MyCardMonthlyPerformanceModel& monthly) {
    // Only the first performance record is used; with none, the row keeps its stage defaults.
    if (monthly.performances.empty()) return;
    const MyCardPerformanceModel& first = *monthly.performances.front();
    row.requiresPerformance = first.requiresPerformance;
    const PerformanceProgress progress = timeline_texts::progressOf(first);
    row.inLastStage = progress.inLastStage;
    row.moneyLeftToNextStage = progress.moneyLeft;
    // The same figure and condition as the my-cards performance page.
    if (first.requiresPerformance && !progress.inLastStage && progress.moneyLeft > 0)
        row.nextStageText =
            QStringLiteral("다음 구간까지 ") + won(progress.moneyLeft) + QStringLiteral("원");
}

template <typename Group>
void sortLargestFirst(std::vector<Group>& groups) {
    // Stable, so equal amounts keep their first-seen order, which is chronological for groups
    // built from sorted approvals.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.amount > b.amount; });
}

}  // namespace

// Compiler builtin: true on overflow, with the wrapped result discarded.
qint64 checkedAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw SpendingOverflowError("a spending sum does not fit in 64 bits");
    return sum;
}

// Rounding adds half the denominator to the doubled magnitude: 1/3 gives (2000+3)/6 = 333 (33.3%),
// and 1/16 gives (2000+16)/32 = 63, or -63 for -1/16. A zero or negative denominator gives no
// value.
std::optional<qint64> percentTenths(qint64 numerator, qint64 denominator) {
    if (denominator <= 0) return std::nullopt;
    // numerator × 1000 ÷ denominator, rounded half away from zero, without overflow.
    const __int128 scaled = static_cast<__int128>(numerator) * 1000;
    const __int128 magnitude = scaled < 0 ? -scaled : scaled;
    const __int128 rounded =
        (magnitude * 2 + denominator) / (static_cast<__int128>(denominator) * 2);
    const __int128 result = scaled < 0 ? -rounded : rounded;
    if (result > std::numeric_limits<qint64>::max() || result < std::numeric_limits<qint64>::min())
        throw SpendingOverflowError("a percentage does not fit in 64 bits");
    return static_cast<qint64>(result);
}

// E.g. 1234 gives "123.4%" and -5 gives "-0.5%".
QString formatPercentTenths(qint64 tenths) {
    const bool negative = tenths < 0;
    // The magnitude as unsigned: the lowest qint64 has no positive counterpart.
    const quint64 magnitude = negative ? quint64(0) - quint64(tenths) : quint64(tenths);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) +
           QLatin1Char('.') + QString::number(magnitude % 10) + QLatin1Char('%');
}

// Null cards are dropped and are in neither list; months come only from analysed cards, each key
// once.
SpendingAnalysis::SpendingAnalysis(const QList<MyCardPtr>& cards) {
    for (const MyCardPtr& card : cards) {
        if (!card) continue;
        (isAnalysed(card) ? cards_ : missing_).push_back(card);
    }
    for (const MyCardPtr& card : cards_) {
        for (const auto& [month, monthly] : card->monthlyPerformances) {
            if (!months_.contains(month)) months_ << month;
            if (!monthly->countedApprovals.empty() && month > latestWithApprovals_)
                latestWithApprovals_ = month;
        }
    }
    // Descending string order, which the code treats as newest first.
    std::sort(months_.begin(), months_.end(), std::greater<QString>());
}

// Cards without a record for the month add nothing.
qint64 SpendingAnalysis::totalOf(const QString& month) const {
    qint64 total = 0;
    for (const MyCardPtr& card : cards_) {
        if (const auto monthly = performanceOf(*card, month))
            total = checkedAdd(total, spendingOf(*monthly));
    }
    return total;
}

MonthSpending SpendingAnalysis::analyseMonth(const QString& month,
                                             const MerchantCategoryTable& table,
                                             const RewardWonValues& values) const {
    MonthSpending result;
    result.month = month;
    // Cached per call by raw merchant name, so each name is looked up in the table once per month.
    QHash<QString, QString> categoryOfMerchant;  // a merchant is looked up once
    for (const MyCardPtr& card : cards_) {
        CardMonthSpending row;
        row.card = card;
        const auto monthly = performanceOf(*card, month);
        // Every analysed card gets a row, even without the month: spending stays zero, but
        // benefits are still filled.
        row.hasMonth = monthly != nullptr;
        if (monthly) {
            row.spending = spendingOf(*monthly);
            for (const auto& approval : monthly->countedApprovals) {
                // admitted sums the amounts counted toward the card's performance, while spending
                // sums the approved amounts.
                row.admitted = checkedAdd(row.admitted, approval->perfIncludedAmt);
                auto category = categoryOfMerchant.constFind(approval->merchantName);
                if (category == categoryOfMerchant.constEnd())
                    category = categoryOfMerchant.insert(approval->merchantName,
                                                         table.categoryOf(approval->merchantName));
                result.approvals.push_back({approval, card, *category});
            }
            row.approvalCount = qint64(monthly->countedApprovals.size());
            fillStage(row, *monthly);
        }
        fillBenefits(row, *card, month, values);
        result.total = checkedAdd(result.total, row.spending);
        result.cards.push_back(std::move(row));
    }
    std::stable_sort(result.approvals.begin(), result.approvals.end(), earlier);

    // A month years earlier is no "last month": only the calendar's month before counts.
    result.previousMonth = YearMonth::fromKey(month).addMonths(-1).key();
    const QString previous = result.previousMonth;
    if (!previous.isEmpty() && months_.contains(previous)) {
        MonthChange change;
        change.previousMonth = previous;
        change.previousTotal = totalOf(previous);
        if (__builtin_sub_overflow(result.total, change.previousTotal, &change.amount))
            throw SpendingOverflowError("a spending change does not fit in 64 bits");
        // Relative to the previous total: 200,000 then 250,000 gives an amount of 50,000 and 250
        // tenths (25.0%); a previous total of zero gives no percentage.
        change.percentTenths = percentTenths(change.amount, change.previousTotal);
        result.change = change;
    }

    // Categories, merchants and the not-counted groups in one walk.
    std::unordered_map<QString, std::size_t> categoryAt, reasonAt, merchantAt;
    std::vector<MerchantSpending> merchants;
    for (const SpendingApproval& entry : result.approvals) {
        const MyCardApprovalModel& approval = *entry.approval;
        auto [c, newCategory] = categoryAt.try_emplace(entry.category, result.categories.size());
        if (newCategory) result.categories.push_back({entry.category, 0, 0, std::nullopt, {}});
        CategorySpending& category = result.categories[c->second];
        category.amount = checkedAdd(category.amount, approval.approvedAmt);
        ++category.count;
        category.approvals.push_back(entry);

        auto [m, newMerchant] = merchantAt.try_emplace(approval.merchantName, merchants.size());
        // A merchant's category is taken from its first approval; the per-month cache gives the
        // same name the same category.
        if (newMerchant) merchants.push_back({approval.merchantName, entry.category, 0, 0});
        merchants[m->second].amount = checkedAdd(merchants[m->second].amount, approval.approvedAmt);
        ++merchants[m->second].count;

        // For a not-counted approval, e.g. 10,000 approved with 3,000 included, the excluded
        // amount is 7,000; the group amount and notCountedTotal take the full 10,000.
        if (!entry.counted()) {
            const QString reason = approval.perfExclusionReason.trimmed().isEmpty()
                                       ? MonthSpending::kNoReason
                                       : approval.perfExclusionReason;
            auto [r, newReason] = reasonAt.try_emplace(reason, result.notCounted.size());
            if (newReason) result.notCounted.push_back({reason, 0, 0, {}});
            NotCountedGroup& group = result.notCounted[r->second];
            group.amount = checkedAdd(group.amount, approval.approvedAmt);
            qint64 excluded = 0;
            if (__builtin_sub_overflow(approval.approvedAmt, approval.perfIncludedAmt, &excluded))
                throw SpendingOverflowError("an excluded amount does not fit in 64 bits");
            group.excludedAmount = checkedAdd(group.excludedAmount, excluded);
            group.approvals.push_back(entry);
            result.notCountedTotal = checkedAdd(result.notCountedTotal, approval.approvedAmt);
        }
    }
    for (CategorySpending& category : result.categories)
        category.shareTenths = percentTenths(category.amount, result.total);
    sortLargestFirst(result.categories);
    sortLargestFirst(result.notCounted);
    sortLargestFirst(merchants);
    // Cut only after sorting, so the largest merchants are kept.
    if (merchants.size() > std::size_t(kTopMerchants)) merchants.resize(kTopMerchants);
    result.topMerchants = std::move(merchants);
    return result;
}

std::vector<MonthBar> SpendingAnalysis::chartMonths(const QString& chosen) const {
    const qsizetype at = months_.indexOf(chosen);
    // months_ is newest first: the newest six, or the six whose newest is
    // `chosen` (the oldest six when fewer are older).
    qsizetype first = 0;
    // E.g. with 10 months: the index 3 gives the newest six (0–5); index 7 gives 4–9, the oldest
    // six; a month that is not found (-1) gives the newest six.
    if (at >= kChartMonths)
        first = std::max<qsizetype>(0, std::min(at, months_.size() - kChartMonths));
    const qsizetype end = std::min<qsizetype>(months_.size(), first + kChartMonths);
    std::vector<MonthBar> bars;
    // Bars run oldest to newest, and each has one value per analysed card in cards_ order, 0 where
    // that card has no record.
    for (qsizetype i = end - 1; i >= first; --i) {
        MonthBar bar;
        bar.month = months_[i];
        for (const MyCardPtr& card : cards_) {
            const auto monthly = performanceOf(*card, bar.month);
            const qint64 spending = monthly ? spendingOf(*monthly) : 0;
            bar.perCard.push_back(spending);
            bar.total = checkedAdd(bar.total, spending);
        }
        bars.push_back(std::move(bar));
    }
    return bars;
}

QString SpendingAnalysis::olderMonth(const QString& month) const {
    const qsizetype at = months_.indexOf(month);
    // The next index is one month older; empty for the oldest or an unknown month.
    return at >= 0 && at + 1 < months_.size() ? months_[at + 1] : QString();
}

QString SpendingAnalysis::newerMonth(const QString& month) const {
    const qsizetype at = months_.indexOf(month);
    // Empty for the newest month (index 0) or an unknown one (-1).
    return at > 0 ? months_[at - 1] : QString();
}

std::vector<SpendingApproval> SpendingAnalysis::filtered(const MonthSpending& month,
                                                         const SpendingFilter& filter) {
    std::vector<SpendingApproval> approvals;
    for (const SpendingApproval& entry : month.approvals) {
        // An unset filter field matches every approval; the month's chronological order is kept.
        if (filter.category && entry.category != *filter.category) continue;
        if (filter.cardId && entry.card->cardId != *filter.cardId) continue;
        approvals.push_back(entry);
    }
    return approvals;
}

}  // namespace quendra
