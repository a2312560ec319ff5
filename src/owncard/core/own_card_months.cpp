/*
 * Turns a card's imported approvals into the monthly maps the my-card screens read. fill groups
 * approvals by month key, newest first, sorts each month by approval time and has performanceOf
 * total the counted spending and lay out the stages the card's tiers define. With pricing, a
 * spending profile built from every month goes through the card-terms estimator, and each active
 * benefit becomes a model with its cap, what it paid and the approvals behind it. Last, the shown
 * month is kept or moved to the newest.
 */
#include "own_card_months.h"

#include <algorithm>
#include <map>
#include <set>

#include "card_estimate.h"
#include "card_terms.h"
#include "common_utils.h"
#include "year_month.h"

namespace quendra {
namespace {

QString monthKey(const QDate& date) {
    return YearMonth::of(date).key();
}

QString previousMonthKey(const QString& key) {
    return YearMonth::fromKey(key).addMonths(-1).key();
}

// The issuer's own figures may differ: its exclusions, its month boundaries.
const QString kEstimated = QStringLiteral(" (추정)");

// The stage a spending reaches: how many tiers it meets.
qint64 stageOf(qint64 spending, const QList<qint64>& tiers) {
    // Counts rather than searches, so tier order does not matter: tiers 300,000 and 700,000 with
    // 500,000 spent give stage 1, and nothing spent or no tiers gives 0.
    return std::count_if(tiers.begin(), tiers.end(),
                         [spending](qint64 tier) { return spending >= tier; });
}

QString wonText(qint64 amount) {
    return CommonUtils::getFormattedCurrency(amount) + QStringLiteral("원");
}

MyCardBenefitStagePtr stage(qint64 number, qint64 from, qint64 next) {
    auto stage = std::make_shared<MyCardBenefitStageModel>();
    stage->binNo = number;
    stage->startAmount = from;
    stage->nextStartAmount = next;
    stage->binStartAmt = wonText(from);
    stage->nextBinStartAmt = wonText(next);
    return stage;
}

QString unitText(RewardUnit unit) {
    switch (unit) {
        case RewardUnit::Won:
            return QStringLiteral("할인");
        case RewardUnit::Point:
            return QStringLiteral("포인트");
        case RewardUnit::Mile:
            return QStringLiteral("마일리지");
    }
    // Reached only by a value outside the three named units.
    return QStringLiteral("할인");
}

// The month's performance: its approvals against the card's tiers.
MyCardMonthlyPerformancePtr performanceOf(const QString& key,
                                          const std::vector<MyCardApprovalPtr>& approvals,
                                          const QList<qint64>& tiers) {
    auto performance = std::make_shared<MyCardPerformanceModel>();
    performance->repBenfDescSimple = QStringLiteral("이용실적") + kEstimated;
    const auto [year, month] = CommonUtils::getYearMonthFromYYYYMMKey(key);
    performance->startDate = QDate(year, month, 1);
    // One month on from the 1st, less a day, gives the last day, so February ends on the 28th or
    // 29th.
    performance->endDate = performance->startDate.addMonths(1).addDays(-1);
    performance->perfBenfPeriodDesc =
        performance->startDate.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" ~ ") +
        performance->endDate.toString(QStringLiteral("yyyy.MM.dd"));
    auto monthly = std::make_shared<MyCardMonthlyPerformanceModel>();
    monthly->perfYyyymm = key;
    qint64 admitted = 0;
    // Runs in the order given, which fill sorts by approval time, so each approval's running total
    // is the counted spending up to it: 10,000, -3,000 and 5,000 give 10,000, 7,000 and 12,000.
    // The totals are written into the shared approval models.
    for (const MyCardApprovalPtr& approval : approvals) {
        admitted += approval->perfIncludedAmt;
        approval->cumulativePerfAmt = admitted;
        monthly->approvalsByTranId.emplace(approval->tranId, approval);
        monthly->approvedAmtSum += approval->approvedAmt;
        monthly->perfIncludedAmtSum += approval->perfIncludedAmt;
    }
    performance->approvals = approvals;
    monthly->countedApprovals = approvals;
    if (tiers.isEmpty()) {
        // With no tiers there is a single open-ended stage and no requirement to meet.
        performance->stages = {stage(0, 0, MyCardBenefitStageModel::kNoNextStartAmount)};
        performance->requiresPerformance = false;
        performance->perfSumAmt = MyCardPerformanceModel::kNoPerformanceRequired;
    } else {
        // Stage 0 runs up to the first tier and stage i+1 from tier i to the next: tiers 300,000
        // and 700,000 give 0–300,000, 300,000–700,000 and 700,000 with no next.
        performance->stages.push_back(stage(0, 0, tiers.first()));
        for (qsizetype i = 0; i < tiers.size(); ++i) {
            const qint64 next =
                i + 1 < tiers.size() ? tiers[i + 1] : MyCardBenefitStageModel::kNoNextStartAmount;
            performance->stages.push_back(stage(i + 1, tiers[i], next));
        }
        performance->perfBinNo = stageOf(admitted, tiers);
        performance->perfSumAmt = wonText(admitted);
    }
    // Both branches leave at least one stage, so back() is always valid.
    performance->stages.back()->isLast = true;
    monthly->performances.push_back(performance);
    return monthly;
}

}  // namespace

MyCardApprovalPtr OwnCardMonths::approvalModel(const OwnApproval& approval) {
    auto model = std::make_shared<MyCardApprovalModel>(
        QDateTime(approval.date, approval.time.isValid() ? approval.time : QTime(0, 0)));
    model->tranId = QStringLiteral("own-") + QString::number(approval.id);
    model->merchantName = approval.shop;
    // What is left once its cancellations are netted; a cancellation of an
    // earlier month's purchase stays negative in its own month.
    model->approvedAmt = approval.cancellation ? approval.amount : approval.netAmount;
    // The whole approved amount counts towards the requirement; no exclusions are applied here.
    model->perfIncludedAmt = model->approvedAmt;
    return model;
}

QList<qint64> OwnCardMonths::tiers(const CardModel& card) {
    const CardTerms terms = CardTermsReader::read(card);
    // A set drops repeated thresholds and keeps them ascending, so the list comes out lowest
    // first.
    std::set<qint64> found;
    if (terms.requiredSpending && *terms.requiredSpending > 0)
        found.insert(*terms.requiredSpending);
    for (const BenefitTerms& benefit : terms.benefits) {
        if (!benefit.isReadable()) continue;
        if (benefit.requiredSpending > 0) found.insert(benefit.requiredSpending);
        for (const StageValue& value : benefit.monthlyCaps)
            if (value.fromSpending > 0) found.insert(value.fromSpending);
        for (const StageValue& value : benefit.rates)
            if (value.fromSpending > 0) found.insert(value.fromSpending);
    }
    return QList<qint64>(found.begin(), found.end());
}

void OwnCardMonths::fill(MyCardModel& card, const QList<OwnApproval>& approvals,
                         const std::optional<OwnCardPricing>& pricing) {
    // Bumped on every fill, even one with no approvals.
    ++card.detailVersion;
    card.monthlyPerformances.clear();
    card.monthlyBenefits.clear();
    card.yearMonthKeys.clear();

    // std::greater orders keys descending, so months are walked newest key first.
    std::map<QString, std::vector<MyCardApprovalPtr>, std::greater<>> byMonth;  // newest first
    for (const OwnApproval& approval : approvals) {
        // Cancelled whole: nothing of it was spent.
        if (approval.cancelled()) continue;
        byMonth[monthKey(approval.date)].push_back(approvalModel(approval));
    }
    // Without pricing there are no tiers, so every month gets the single stage with no
    // requirement.
    const QList<qint64> tiers = pricing ? OwnCardMonths::tiers(pricing->card) : QList<qint64>{};
    std::vector<ProfileMonthInput> inputs;
    for (auto& [key, list] : byMonth) {
        // Stable, so approvals with the same time keep their import order before the running
        // totals are taken.
        std::stable_sort(list.begin(), list.end(), MyCardApprovalModel::approvedEarlier);
        const MyCardMonthlyPerformancePtr monthly = performanceOf(key, list, tiers);
        card.monthlyPerformances[key] = monthly;
        auto benefits = std::make_shared<MyCardMonthlyBenefitModel>();
        benefits->benfYyyymm = key;
        card.monthlyBenefits[key] = benefits;
        card.yearMonthKeys << key;
        // Each month first qualifies on its own counted spending; the next loop swaps in the
        // previous month's where that month was imported.
        inputs.push_back({key, list, monthly->perfIncludedAmtSum});
    }
    // A month's benefits follow the previous month's counted spending.
    for (ProfileMonthInput& input : inputs) {
        // Looked up in the maps just filled, so only months with approvals count: with March and
        // April imported, April takes March's sum and March keeps its own.
        const auto previous = card.monthlyPerformances.find(previousMonthKey(input.yearMonth));
        if (previous != card.monthlyPerformances.end())
            input.qualifyingSpending = previous->second->perfIncludedAmtSum;
    }
    // Benefits are priced only when a merchant classifier was given; otherwise the months keep
    // their stages but list no benefits.
    if (pricing && pricing->classOf && !inputs.empty()) {
        const SpendingProfile profile = SpendingProfile::fromMonths(inputs, pricing->classOf);
        const CardEstimator estimator(profile, pricing->conversions);
        // These same terms go to priceMonth, so month.benefits[i] is the result for
        // terms.benefits[i].
        const CardTerms terms = CardTermsReader::read(pricing->card);
        for (int m = 0; m < profile.monthCount(); ++m) {
            const MonthEstimate month = estimator.priceMonth(terms, m);
            MyCardMonthlyBenefitModel& record = *card.monthlyBenefits[month.yearMonth];
            const std::vector<MyCardApprovalPtr>& monthApprovals = byMonth[month.yearMonth];
            for (size_t i = 0; i < terms.benefits.size(); ++i) {
                const BenefitTerms& benefit = terms.benefits[i];
                const BenefitMonthResult& result = month.benefits[i];
                if (!benefit.isReadable() || !result.active) continue;
                auto model = std::make_shared<MyCardBenefitModel>();
                model->benfType = unitText(benefit.rule->unit);
                model->benfLmtDescSimple = benefit.summary + kEstimated;
                // hasLimit tells a missing cap from a cap of 0, since the amount falls back to 0.
                model->hasLimit = result.cap.has_value();
                model->benfLmtAmtInt = result.cap.value_or(0);
                model->usedBenfLmtAmtInt = result.paid;
                // The stage the previous month's spending reached decides it.
                model->maxPerfBinIndex = stageOf(month.qualifyingSpending, tiers);
                auto detail = std::make_shared<MyCardBenefitDetailModel>();
                detail->benfType = model->benfType;
                detail->benfDescSimple = benefit.summary;
                detail->benfLmtAmtInt = model->benfLmtAmtInt;
                detail->benfPtsSumInt = result.paid;
                detail->perfBinIndex = model->maxPerfBinIndex;
                // The approvals at the shops it paid at.
                for (int merchant : result.merchants) {
                    // Results name merchants by index into the profile; approvals are matched to
                    // them by shop name.
                    const QString& name = profile.merchants[size_t(merchant)].merchant;
                    for (const MyCardApprovalPtr& approval : monthApprovals)
                        if (approval->merchantName == name) detail->approvals.push_back(approval);
                }
                // Matches were gathered merchant by merchant, so they are put back into time
                // order.
                std::stable_sort(detail->approvals.begin(), detail->approvals.end(),
                                 MyCardApprovalModel::approvedEarlier);
                model->approvals = detail->approvals;
                model->details.push_back(detail);
                switch (benefit.rule->unit) {
                    case RewardUnit::Won:
                        record.discountSum += result.paid;
                        break;
                    case RewardUnit::Point:
                        record.pointSum += result.paid;
                        break;
                    case RewardUnit::Mile:
                        record.mileageSum += result.paid;
                        break;
                }
                record.benefits.push_back(std::move(model));
            }
        }
    }
    // Sorted newest first so that first() below is the newest month.
    std::sort(card.yearMonthKeys.begin(), card.yearMonthKeys.end(), std::greater<QString>());
    // With no months, year and month are left as they were.
    if (card.yearMonthKeys.isEmpty()) return;
    if (card.isMonthPicked) {
        const std::optional<QString> picked = card.getSelectedYearMonthKey();
        // A month the user picked stays while it still has approvals; otherwise the view falls
        // back to the newest.
        if (picked && card.yearMonthKeys.contains(*picked)) return;
    }
    const auto [newestYear, newestMonth] =
        CommonUtils::getYearMonthFromYYYYMMKey(card.yearMonthKeys.first());
    card.year = QString::number(newestYear);
    card.month = QString::number(newestMonth);
}

}  // namespace quendra
