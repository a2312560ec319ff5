// A card's benefits of a month: per benefit type, groups under a limit, their
// details, and the approvals (purchases) that earned them.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

#include "my_card_json.h"

namespace quendra {

class MyCardApprovalModel {
public:
    // Shown where an approval without a readable time would show its time.
    static inline const QString kNoTimeText = QStringLiteral("시간 정보 없음");

    // An approval without a readable time has none (an invalid QDateTime): it
    // stays in the month of its record and sorts after the dated ones. Never
    // the current time, which would put a purchase into another month.
    MyCardApprovalModel() = default;
    explicit MyCardApprovalModel(QDateTime approved) : approvedDtime(std::move(approved)) {}

    QString tranId;
    QString merchantName;
    qint64 approvedAmt = 0;
    qint64 perfIncludedAmt = 0;
    QString perfExclusionReason;
    QDateTime approvedDtime;
    qint64 benfPtsInt = 0;
    // Admitted spending up to and including this approval (in time order within its
    // performance); set when the performance is read.
    qint64 cumulativePerfAmt = 0;

    static std::shared_ptr<MyCardApprovalModel> fromJson(MyCardElement json);
    // Oldest first by wall-clock time (the back-end's times are local, without
    // zone); approvals without a time after all others.
    static bool approvedEarlier(const std::shared_ptr<MyCardApprovalModel>& a,
                                const std::shared_ptr<MyCardApprovalModel>& b);
    // "yyyyMMdd" + time of day, read as local time; an invalid QDateTime when unreadable.
    static QDateTime parseApprovedDtime(std::string_view text);
};
using MyCardApprovalPtr = std::shared_ptr<MyCardApprovalModel>;

class MyCardBenefitDetailModel {
public:
    QString benfType;  // copied from the group before formatting
    QString benfApplyBase;
    QString benfDescSimple;
    qint64 benfLmtAmtInt = 0;
    qint64 globalLmtAmtInt = 0;
    qint64 benfPtsSumInt = 0;
    std::vector<MyCardApprovalPtr> approvals;
    qint64 perfBinIndex = 0;

    static std::shared_ptr<MyCardBenefitDetailModel> fromJson(MyCardElement json);

    bool isBenefitBasedOnEachApproval() const;
    QString getFormattedBenefit() const;
    QString getFormattedLimit() const;
    QString getFormattedGlobalLimit() const;
    // The limit is a real one; otherwise it reads "혜택 무제한".
    bool hasOwnLimit() const;
    // The same texts in another kind of benefit (the group's), the detail left as it is.
    QString getFormattedBenefitAs(const QString& benefitType) const;
    QString getFormattedLimitAs(const QString& benefitType) const;
    QString getFormattedGlobalLimitAs(const QString& benefitType) const;
};
using MyCardBenefitDetailPtr = std::shared_ptr<MyCardBenefitDetailModel>;

class MyCardBenefitModel {
public:
    static constexpr qint64 kHighestRealLimit = 999'999;

    QString benfType;
    QString benfLmtDescSimple;
    qint64 benfLmtAmtInt = 0;
    qint64 usedBenfLmtAmtInt = 0;
    qint64 maxPerfBinIndex = 0;
    bool hasLimit = true;
    std::vector<MyCardApprovalPtr> approvals;  // of all details, oldest first
    std::vector<MyCardBenefitDetailPtr> details;

    static std::shared_ptr<MyCardBenefitModel> fromJson(MyCardElement json);

    QString getFormattedBenefit() const;
    QString getFormattedLimit() const;
    QString getFormattedRewardProgressRate() const;
};
using MyCardBenefitPtr = std::shared_ptr<MyCardBenefitModel>;

class MyCardMonthlyBenefitModel {
public:
    QString benfYyyymm;
    QString benfType;
    qint64 discountSum = 0;
    qint64 pointSum = 0;
    qint64 mileageSum = 0;
    std::vector<MyCardBenefitPtr> benefits;
    qint64 maxPerfBinIndex = 0;

    static std::shared_ptr<MyCardMonthlyBenefitModel> fromJson(MyCardElement json);

    // Folds another record of the same month (another benefit type) into this one.
    void mergeBenefits(const MyCardMonthlyBenefitModel& other);
    // "5,000원 할인, 300P 적립", or "" when nothing was received.
    QString formattedTotalBenefit() const;
};
using MyCardMonthlyBenefitPtr = std::shared_ptr<MyCardMonthlyBenefitModel>;

}  // namespace quendra
