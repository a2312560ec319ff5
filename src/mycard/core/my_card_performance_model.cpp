/*
 * Reads the performance part of a detail response. A month record holds performance records, and
 * each performance has its period dates, stages and approvals.
 * MyCardMonthlyPerformanceModel::fromJson drives the read and builds each performance with
 * MyCardPerformanceModel::fromJson, which parses the period, then the stages, then the approvals.
 * Approvals sharing a non-empty tranId are counted once per month, and the month's approved and
 * admitted sums come from the counted ones. A malformed amount or date, or an empty stage list,
 * throws MyCardFormatError and ends the whole read.
 */
#include "my_card_performance_model.h"

#include "common_utils.h"
#include "mycard_log.h"
#include "plausible_values.h"

namespace quendra {
namespace {

using namespace mycardjson;

// The formatted won text becomes an integer and passes through plausibleAmount. A FormatError
// thrown by either step is rethrown as MyCardFormatError naming the member, so callers catch a
// single error type.
qint64 wonOf(const QString& formatted, const char* key) {
    try {
        return plausibleAmount(CommonUtils::convertFormattedKRWToInt(formatted), key);
    } catch (const FormatError& error) {
        throw MyCardFormatError(std::string("my-card data: member \"") + key +
                                "\": " + error.what());
    }
}

// A date of a period, "yyyy.MM.dd". The usual ten characters are read
// directly; anything else goes to QDate's own reading.
QDate dateOfPeriod(const QString& text) {
    // The fast path needs exactly four, two and two digits around the dots: "2021.09.01" gives
    // 2021, 9, 1. A non-digit, or an impossible date such as day 30 of month 2, falls back to
    // QDate::fromString.
    if (text.size() == 10 && text[4] == u'.' && text[7] == u'.') {
        int fields[3] = {};
        const qsizetype starts[] = {0, 5, 8};
        const qsizetype lengths[] = {4, 2, 2};
        bool digits = true;
        // The outer loop stops at the first non-digit, so a partly read field is never used.
        for (int f = 0; f < 3 && digits; ++f) {
            for (qsizetype i = starts[f]; i < starts[f] + lengths[f]; ++i) {
                const char16_t c = text[i].unicode();
                if (c < u'0' || c > u'9') {
                    digits = false;
                    break;
                }
                fields[f] = fields[f] * 10 + (c - u'0');
            }
        }
        if (digits) {
            const QDate date(fields[0], fields[1], fields[2]);
            if (date.isValid()) return date;
        }
    }
    return QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
}

}  // namespace

std::shared_ptr<MyCardBenefitStageModel> MyCardBenefitStageModel::fromJson(MyCardElement json) {
    auto stage = std::make_shared<MyCardBenefitStageModel>();
    // A missing bin_no is accepted here, whereas bin_start_amt and next_bin_start_amt must parse
    // as won amounts.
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
    // The period, stages and approvals are parsed before perf_bin_no and perf_sum_amt, so a bad
    // period or an empty stage list throws before those two are read.
    performance->updateStartDateEndDateFromPeriodString(text(json, "perf_sum_period"));
    performance->updateBenefitStage(array(json, "perf_bins"));
    performance->updateApproval(array(json, "card_approval_details"));
    performance->perfBinNo = integer(json, "perf_bin_no");
    performance->perfSumAmt = text(json, "perf_sum_amt", QStringLiteral("0원"));
    // Only an exact match of the sum text with kNoPerformanceRequired clears requiresPerformance;
    // a missing perf_sum_amt reads as "0원".
    if (performance->perfSumAmt == kNoPerformanceRequired) {
        performance->requiresPerformance = false;
        qCDebug(lcMyCard).noquote() << QStringLiteral("무실적");
    }
    return performance;
}

void MyCardPerformanceModel::updateStartDateEndDateFromPeriodString(const QString& period) {
    // The start date is the text before the first tilde, and the end date is the text up to a
    // second tilde or the end. Spaces are removed, so "2021.09.01 ~ 2021.09.30" gives both dates.
    // Without a tilde the dates are left as they were.
    const qsizetype firstTilde = period.indexOf(QLatin1Char('~'));
    if (firstTilde < 0) return;
    qsizetype secondTilde = period.indexOf(QLatin1Char('~'), firstTilde + 1);
    if (secondTilde < 0) secondTilde = period.size();
    const auto read = [](QStringView part) {
        QString date = part.toString();
        date.remove(QLatin1Char(' '));
        const QDate parsed = dateOfPeriod(date);
        if (!parsed.isValid())
            throw MyCardFormatError(
                ("my-card data: \"perf_sum_period\" date is not yyyy.MM.dd: \"" + date + "\"")
                    .toStdString());
        return parsed;
    };
    const QDate start = read(QStringView(period).first(firstTilde));
    const QDate end =
        read(QStringView(period).sliced(firstTilde + 1, secondTilde - firstTilde - 1));
    // Both dates are parsed before either is stored, so a bad end date leaves the old start date
    // in place too.
    startDate = start;
    endDate = end;
}

void MyCardPerformanceModel::updateBenefitStage(JsonArray perfBins) {
    for (const auto& element : perfBins)
        stages.push_back(MyCardBenefitStageModel::fromJson(objectElement(element, "perf_bins")));
    if (stages.empty()) throw MyCardFormatError("my-card data: \"perf_bins\" must not be empty");
    // The sentinel replaces whatever next_bin_start_amt the last stage read, so the last stage
    // never points at a further stage.
    stages.back()->isLast = true;
    stages.back()->nextStartAmount = MyCardBenefitStageModel::kNoNextStartAmount;
}

void MyCardPerformanceModel::updateApproval(JsonArray approvalDetails) {
    // The timelines add these up per performance.
    AmountSum included("perf_included_amt");
    for (const auto& element : approvalDetails) {
        approvals.push_back(
            MyCardApprovalModel::fromJson(objectElement(element, "card_approval_details")));
        // AmountSum throws if the admitted amounts could leave the 64-bit range; by its rule every
        // partial sum then fits, which covers the unchecked running total below.
        included += approvals.back()->perfIncludedAmt;
    }
    // Each approval's admitted spending so far, in time order; the list keeps its order.
    std::vector<MyCardApprovalPtr> byTime = approvals;
    // stable_sort keeps the list order for approvals of equal time. Each approval gets the
    // admitted total up to and including itself: 10000 then 5000 in time order gives 10000 and
    // 15000.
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
    // The month key comes from perf_yyyymm and becomes the key of monthlyPerformances in
    // MyCardModel.
    monthly->perfYyyymm = yearMonthKey(json, "perf_yyyymm");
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
    // The sums use only the counted approvals, each checked against the 64-bit range as it is
    // added.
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
