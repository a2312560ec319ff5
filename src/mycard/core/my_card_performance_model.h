// A card's spending requirements ("실적") of a month: the stages and the
// approvals that count towards them.
#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "common_utils.h"
#include "my_card_benefit_model.h"
#include "my_card_json.h"

namespace quendra {

class MyCardBenefitStageModel {
public:
    // The amount that stands for "no upper bound" above the highest stage.
    static constexpr qint64 kNoNextStartAmount = 9'999'999'999;

    qint64 binNo = 0;  // 0 is the range below the first benefit stage
    qint64 startAmount = 0;
    qint64 nextStartAmount = 0;
    bool isLast = false;
    QString binStartAmt;
    QString nextBinStartAmt;

    static std::shared_ptr<MyCardBenefitStageModel> fromJson(MyCardElement json);
};
using MyCardBenefitStagePtr = std::shared_ptr<MyCardBenefitStageModel>;

class MyCardPerformanceModel {
public:
    static inline const QString kNoPerformanceRequired = QStringLiteral("무실적 충족");

    QString repBenfDescSimple;
    QString perfBenfPeriodDesc;
    QString perfSumAmt = QStringLiteral("0원");
    bool requiresPerformance = true;
    std::vector<MyCardBenefitStagePtr> stages;  // lowest first
    std::vector<MyCardApprovalPtr> approvals;
    qint64 perfBinNo = 0;
    QDate startDate = localToday();
    QDate endDate = startDate;

    static std::shared_ptr<MyCardPerformanceModel> fromJson(MyCardElement json);

    // "2021.09.01 ~ 2021.09.30"; a text without "~" changes nothing.
    void updateStartDateEndDateFromPeriodString(const QString& period);
    // Throws MyCardFormatError for an empty list.
    void updateBenefitStage(JsonArray perfBins);
    void updateApproval(JsonArray approvalDetails);
};
using MyCardPerformancePtr = std::shared_ptr<MyCardPerformanceModel>;

class MyCardMonthlyPerformanceModel {
public:
    QString perfYyyymm;
    std::vector<MyCardPerformancePtr> performances;
    // An approval listed under several performances is kept (and counted) once;
    // only a real "tran_id" makes two listings one approval.
    std::map<QString, MyCardApprovalPtr> approvalsByTranId;
    // The approvals counted in the sums: each id once, every one without an id.
    std::vector<MyCardApprovalPtr> countedApprovals;
    qint64 approvedAmtSum = 0;
    qint64 perfIncludedAmtSum = 0;

    static std::shared_ptr<MyCardMonthlyPerformanceModel> fromJson(MyCardElement json);

    bool operator==(const MyCardMonthlyPerformanceModel& other) const {
        return perfYyyymm == other.perfYyyymm;
    }
};
using MyCardMonthlyPerformancePtr = std::shared_ptr<MyCardMonthlyPerformanceModel>;

}  // namespace quendra
