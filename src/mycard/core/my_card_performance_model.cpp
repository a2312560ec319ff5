#include "my_card_performance_model.h"

#include "common_utils.h"
#include "mycard_log.h"

namespace quendra {
namespace {

using namespace mycardjson;

qint64 wonOf(const QString& formatted, const char* key) {
    try {
        return CommonUtils::convertFormattedKRWToInt(formatted);
    } catch (const FormatError& error) {
        throw MyCardFormatError(std::string("my-card data: member \"") + key +
                                "\": " + error.what());
    }
}

}  // namespace

std::shared_ptr<MyCardBenefitStageModel> MyCardBenefitStageModel::fromJson(MyCardElement json) {
    auto stage = std::make_shared<MyCardBenefitStageModel>();
    stage->binNo = optionalStrictInteger(json, "bin_no");
    stage->binStartAmt = text(json, "bin_start_amt");
    stage->startAmount = wonOf(stage->binStartAmt, "bin_start_amt");
    stage->nextBinStartAmt = text(json, "next_bin_start_amt");
    stage->nextStartAmount = wonOf(stage->nextBinStartAmt, "next_bin_start_amt");
    return stage;
}

std::shared_ptr<MyCardPerformanceModel> MyCardPerformanceModel::fromJson(MyCardElement json) {
    auto performance = std::make_shared<MyCardPerformanceModel>();
    performance->repBenfDescSimple = optionalStrictText(json, "rep_benf_desc_simple");
    performance->perfBenfPeriodDesc = optionalStrictText(json, "perf_benf_period_desc");
    performance->updateStartDateEndDateFromPeriodString(text(json, "perf_sum_period"));
    performance->updateBenefitStage(array(json, "perf_bins"));
    performance->updateApproval(array(json, "card_approval_details"));
    performance->perfBinNo = integer(json, "perf_bin_no");
    performance->perfSumAmt = text(json, "perf_sum_amt", QStringLiteral("0원"));
    if (performance->perfSumAmt == kNoPerformanceRequired) {
        performance->requiresPerformance = false;
        qCDebug(lcMyCard).noquote() << QStringLiteral("무실적");
    }
    return performance;
}

void MyCardPerformanceModel::updateStartDateEndDateFromPeriodString(const QString& period) {
    const QStringList parts = period.split(QLatin1Char('~'));
    if (parts.size() < 2) return;
    const auto read = [](QString part) {
        part.remove(QLatin1Char(' '));
        const QDate date = QDate::fromString(part, QStringLiteral("yyyy.MM.dd"));
        if (!date.isValid())
            throw MyCardFormatError(
                ("my-card data: \"perf_sum_period\" date is not yyyy.MM.dd: \"" + part + "\"")
                    .toStdString());
        return date;
    };
    const QDate start = read(parts[0]);
    const QDate end = read(parts[1]);
    startDate = start;
    endDate = end;
}

void MyCardPerformanceModel::updateBenefitStage(JsonArray perfBins) {
    for (const auto& element : perfBins)
        stages.push_back(MyCardBenefitStageModel::fromJson(objectElement(element, "perf_bins")));
    if (stages.empty()) throw MyCardFormatError("my-card data: \"perf_bins\" must not be empty");
    stages.back()->isLast = true;
    stages.back()->nextStartAmount = MyCardBenefitStageModel::kNoNextStartAmount;
}

void MyCardPerformanceModel::updateApproval(JsonArray approvalDetails) {
    // The timelines add these up per performance.
    AmountSum included("perf_included_amt");
    for (const auto& element : approvalDetails) {
        approvals.push_back(
            MyCardApprovalModel::fromJson(objectElement(element, "card_approval_details")));
        included += approvals.back()->perfIncludedAmt;
    }
    // Each approval's admitted spending so far, in time order; the list keeps its order.
    std::vector<MyCardApprovalPtr> byTime = approvals;
    std::stable_sort(byTime.begin(), byTime.end(), MyCardApprovalModel::approvedEarlier);
    qint64 admitted = 0;
    for (const auto& approval : byTime) {
        admitted += approval->perfIncludedAmt;
        approval->cumulativePerfAmt = admitted;
    }
}

std::shared_ptr<MyCardMonthlyPerformanceModel> MyCardMonthlyPerformanceModel::fromJson(
    MyCardElement json) {
    auto monthly = std::make_shared<MyCardMonthlyPerformanceModel>();
    monthly->perfYyyymm = strictText(json, "perf_yyyymm");
    for (const auto& element : array(json, "perf_calc_result_list")) {
        auto performance =
            MyCardPerformanceModel::fromJson(objectElement(element, "perf_calc_result_list"));
        for (const auto& approval : performance->approvals) {
            // Without an id there is nothing to say two listings are the same purchase.
            if (approval->tranId.isEmpty() ||
                monthly->approvalsByTranId.try_emplace(approval->tranId, approval).second) {
                monthly->countedApprovals.push_back(approval);
            }
        }
        monthly->performances.push_back(std::move(performance));
    }
    AmountSum approved("approved_amt");
    AmountSum included("perf_included_amt");
    for (const auto& approval : monthly->countedApprovals) {
        approved += approval->approvedAmt;
        included += approval->perfIncludedAmt;
    }
    monthly->approvedAmtSum = approved.value();
    monthly->perfIncludedAmtSum = included.value();
    return monthly;
}

}  // namespace quendra
