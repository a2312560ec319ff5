/*
 * Turns the back-end's monthly benefit JSON into a tree of models and formats its amounts as
 * screen texts. MyCardMonthlyBenefitModel::fromJson reads each limit group through
 * MyCardBenefitModel::fromJson. That reads each detail through MyCardBenefitDetailModel::fromJson,
 * which reads its approvals through MyCardApprovalModel::fromJson. Going down, the month copies
 * its benfType into each group, and the group hands its limit to each detail as globalLmtAmtInt.
 * Each group also gathers the approvals of all its details, sharing the same approval objects, and
 * sorts them oldest first. The month's groups are ordered by used amount, largest first.
 */
#include "my_card_benefit_model.h"

#include <QStringList>
#include <QTimeZone>
#include <algorithm>

#include "common_utils.h"
#include "mycard_log.h"
#include "plausible_values.h"

namespace quendra {
namespace {

using namespace mycardjson;

const QString kDiscount = QStringLiteral("할인");
const QString kPoint = QStringLiteral("포인트");
const QString kMileage = QStringLiteral("마일리지");

QString fmt(qint64 amount) {
    return CommonUtils::getFormattedCurrency(amount);
}

// The unit after an amount of the given benefit type.
QStringView unitOf(const QString& benefitType) {
    // Only the exact discount and point type texts get their own unit; any other text, empty
    // included, falls to mileage.
    if (benefitType == kDiscount) return u"원";
    if (benefitType == kPoint) return u"포인트";
    return u"마일리지";
}

// For example, ("포인트", 1500) gives "총 1,500포인트 적립", and an unknown type with 20 gives "총 20마일리지
// 적립".
QString receivedText(const QString& benefitType, qint64 amount) {
    if (benefitType == kDiscount) return amountText(u"총 ", amount, u"원 할인");
    if (benefitType == kPoint) return amountText(u"총 ", amount, u"포인트 적립");
    return amountText(u"총 ", amount, u"마일리지 적립");
}

const QString kUnlimited = QStringLiteral("혜택 무제한");

}  // namespace

// For example, "20210905143000" gives 2021-09-05 14:30:00, "2021090514" gives 14:00, and
// "20210905" alone is rejected because it has no hour.
QDateTime MyCardApprovalModel::parseApprovedDtime(std::string_view text) {
    // "yyyyMMdd" then the time of day, read as if "T" stood between them: an ISO
    // 8601 local date-time, time HH, HHmm or HHmmss (colons allowed), seconds
    // with an optional fraction.
    if (text.size() <= 8) return {};
    std::size_t pos = 0;
    // Reads exactly `digits` ASCII digits from pos and advances past them; fails if the text ends
    // early or a non-digit appears. The caller gives up on any failure, so pos left part-way never
    // matters.
    const auto number = [&](int digits, int& value) {
        if (pos + std::size_t(digits) > text.size()) return false;
        value = 0;
        for (int i = 0; i < digits; ++i, ++pos) {
            if (text[pos] < '0' || text[pos] > '9') return false;
            value = value * 10 + (text[pos] - '0');
        }
        return true;
    };
    const auto optional = [&](char c) {
        if (pos < text.size() && text[pos] == c) ++pos;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    if (!number(4, year) || !number(2, month) || !number(2, day) || !number(2, hour)) return {};
    // Minutes are read only if text remains after the hour, and seconds only if text remains after
    // the minutes. A lone trailing digit such as "20210905143" therefore fails, while
    // "2021090514:3000" passes.
    if (pos < text.size()) {
        optional(':');
        if (!number(2, minute)) return {};
        if (pos < text.size()) {
            optional(':');
            if (!number(2, second)) return {};
            // Only the first three fraction digits are kept, and the rest are cut, not rounded.
            // ".5" gives 500 ms and ".12345" gives 123 ms; a separator with no digits after it
            // rejects the text.
            if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
                ++pos;
                int digits = 0;
                for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
                    if (digits < 3) millis = millis * 10 + (text[pos] - '0');
                }
                if (digits == 0) return {};
                for (; digits < 3; ++digits) millis *= 10;
            }
        }
    }
    // Any leftover character, such as a zone suffix or "T", makes the whole text unreadable.
    if (pos != text.size()) return {};
    // Out-of-range fields such as month 13, February 30 or hour 24 give an invalid QDate or QTime,
    // which the next check rejects.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    if (!date.isValid() || !time.isValid()) return {};
    // A zone lookup per approval would be slow: the offsets are kept.
    ZoneOffsetCache* const local = ZoneOffsetCache::system();
    // Without a known system zone, the plain constructor reads the fields as local time.
    return local ? local->dateTime(date, time) : QDateTime(date, time);
}

bool MyCardApprovalModel::approvedEarlier(const std::shared_ptr<MyCardApprovalModel>& a,
                                          const std::shared_ptr<MyCardApprovalModel>& b) {
    const bool timedA = a->approvedDtime.isValid();
    const bool timedB = b->approvedDtime.isValid();
    // If either approval is untimed, the result is true only for timed before untimed. Two untimed
    // approvals compare equal, so a stable sort keeps them in their reading order.
    if (!timedA || !timedB) return timedA && !timedB;
    // Comparing the fields avoids a time-zone lookup per comparison.
    const QDate da = a->approvedDtime.date();
    const QDate db = b->approvedDtime.date();
    return da < db || (da == db && a->approvedDtime.time() < b->approvedDtime.time());
}

// A missing or non-string approved_dtime takes the same path as an unreadable one: the approval is
// built with no time.
std::shared_ptr<MyCardApprovalModel> MyCardApprovalModel::fromJson(MyCardElement json) {
    const auto dtime = member(json, "approved_dtime");
    const QDateTime approved =
        dtime && dtime->is_string() ? parseApprovedDtime(stringOf(*dtime)) : QDateTime();
    auto approval = approved.isValid() ? std::make_shared<MyCardApprovalModel>(approved)
                                       : std::make_shared<MyCardApprovalModel>();
    approval->tranId = text(json, "tran_id");
    approval->merchantName = text(json, "merchant_name");
    approval->approvedAmt = amount(json, "approved_amt");
    approval->perfIncludedAmt = amount(json, "perf_included_amt");
    approval->perfExclusionReason = text(json, "perf_exclusion_reason");
    approval->benfPtsInt = amount(json, "benf_pts_int");
    return approval;
}

std::shared_ptr<MyCardBenefitDetailModel> MyCardBenefitDetailModel::fromJson(MyCardElement json) {
    auto detail = std::make_shared<MyCardBenefitDetailModel>();
    detail->benfDescSimple = text(json, "benf_desc_simple");
    detail->perfBinIndex = integer(json, "perf_bin_index");
    detail->benfApplyBase = text(json, "benf_apply_base");
    const char* key = "each_approval_details";
    // Per-approval details are preferred; the summed list is read only when the per-approval list
    // is empty.
    if (array(json, key).size() == 0) key = "sum_approval_details";
    AmountSum points("benf_pts_int");
    for (const auto& element : array(json, key)) {
        auto approval = MyCardApprovalModel::fromJson(objectElement(element, key));
        points += approval->benfPtsInt;
        detail->approvals.push_back(std::move(approval));
    }
    // Under the "건별" basis the detail's total is the sum of its approvals' points. Otherwise the
    // back-end's own benf_pts_sum_int is used.
    detail->benfPtsSumInt =
        detail->isBenefitBasedOnEachApproval() ? points.value() : amount(json, "benf_pts_sum_int");
    return detail;
}

bool MyCardBenefitDetailModel::isBenefitBasedOnEachApproval() const {
    return benfApplyBase == QStringLiteral("건별");
}

QString MyCardBenefitDetailModel::getFormattedBenefit() const {
    return getFormattedBenefitAs(benfType);
}

QString MyCardBenefitDetailModel::getFormattedLimit() const {
    return getFormattedLimitAs(benfType);
}

QString MyCardBenefitDetailModel::getFormattedGlobalLimit() const {
    return getFormattedGlobalLimitAs(benfType);
}

// For example, 50,000 is its own limit, while 0 and 100,000 read as unlimited.
bool MyCardBenefitDetailModel::hasOwnLimit() const {
    // A detail's own limit counts as none above 99,999 (lower than a group's).
    return benfLmtAmtInt != 0 && benfLmtAmtInt <= 99'999;
}

QString MyCardBenefitDetailModel::getFormattedBenefitAs(const QString& benefitType) const {
    return receivedText(benefitType, benfPtsSumInt);
}

// For example, a limit of 30,000 with "할인" gives "30,000원", with no prefix.
QString MyCardBenefitDetailModel::getFormattedLimitAs(const QString& benefitType) const {
    if (!hasOwnLimit()) return kUnlimited;
    return amountText({}, benfLmtAmtInt, unitOf(benefitType));
}

// Only amounts above 99,999 read as unlimited. For example, 50,000 with "포인트" gives "전체 한도
// 50,000포인트".
QString MyCardBenefitDetailModel::getFormattedGlobalLimitAs(const QString& benefitType) const {
    if (globalLmtAmtInt > 99'999) return QStringLiteral("전체 혜택 무제한");
    return amountText(u"전체 한도 ", globalLmtAmtInt, unitOf(benefitType));
}

std::shared_ptr<MyCardBenefitModel> MyCardBenefitModel::fromJson(MyCardElement json) {
    auto group = std::make_shared<MyCardBenefitModel>();
    group->benfLmtDescSimple = text(json, "benf_lmt_desc_simple");
    group->benfLmtAmtInt = amount(json, "benf_lmt_amt_int");
    // A limit of zero or above 999,999 means the group has no limit, and getFormattedLimit then
    // shows "혜택 무제한".
    if (group->benfLmtAmtInt > kHighestRealLimit || group->benfLmtAmtInt == 0) {
        group->hasLimit = false;
        qCDebug(lcMyCard).noquote() << (QStringLiteral("haslimit : ") + group->benfLmtDescSimple);
    }
    group->usedBenfLmtAmtInt = amount(json, "used_benf_lmt_amt_int");
    const JsonArray details = array(json, "benf_calc_detail_list");
    const JsonArray lowerLimits = array(json, "lower_benf_lmt_result_list");
    // Each detail has its own limit only when the lists match one to one.
    const bool ownLimits = details.size() == lowerLimits.size();
    // This advances in step with the details. The equal sizes checked above keep it inside
    // lowerLimits.
    auto lowerLimit = lowerLimits.begin();
    // The benefit timeline adds up the points of the group's approvals.
    AmountSum points("benf_pts_int");
    for (const MyCardElement element : details) {
        auto detail =
            MyCardBenefitDetailModel::fromJson(objectElement(element, "benf_calc_detail_list"));
        group->maxPerfBinIndex = std::max(group->maxPerfBinIndex, detail->perfBinIndex);
        if (ownLimits) {
            detail->benfLmtAmtInt = strictAmount(
                objectElement(*lowerLimit, "lower_benf_lmt_result_list"), "benf_lmt_amt_int");
            ++lowerLimit;
        } else {
            // With unmatched lists every detail gets 0, which hasOwnLimit treats as no own limit.
            detail->benfLmtAmtInt = 0;
        }
        // The group's raw limit is passed on even when it counts as no limit. Above 99,999 it
        // shows as "전체 혜택 무제한".
        detail->globalLmtAmtInt = group->benfLmtAmtInt;
        for (const auto& approval : detail->approvals) points += approval->benfPtsInt;
        // The group holds the same approval objects as its details, not copies of them.
        group->approvals.insert(group->approvals.end(), detail->approvals.begin(),
                                detail->approvals.end());
        group->details.push_back(std::move(detail));
    }
    // Stable, so approvals with equal times or no time keep their detail order.
    std::stable_sort(group->approvals.begin(), group->approvals.end(),
                     MyCardApprovalModel::approvedEarlier);
    return group;
}

QString MyCardBenefitModel::getFormattedBenefit() const {
    if (usedBenfLmtAmtInt == 0) return QStringLiteral("받은 혜택이 없어요.");
    return receivedText(benfType, usedBenfLmtAmtInt);
}

QString MyCardBenefitModel::getFormattedLimit() const {
    if (!hasLimit) return kUnlimited;
    return amountText(u"한도 ", benfLmtAmtInt, unitOf(benfType));
}

// The percentage is truncated: 3,333 used of 10,000 is 33.33 and shows "혜택률 33%". Use above the
// limit gives more than 100. The zero check keeps the division defined even when hasLimit was set
// by hand.
QString MyCardBenefitModel::getFormattedRewardProgressRate() const {
    if (!hasLimit || benfLmtAmtInt == 0) return kUnlimited;
    const double rate = double(usedBenfLmtAmtInt) * 100.0 / double(benfLmtAmtInt);
    return QStringLiteral("혜택률 ") + QString::number(qint64(rate)) + QStringLiteral("%");
}

std::shared_ptr<MyCardMonthlyBenefitModel> MyCardMonthlyBenefitModel::fromJson(MyCardElement json) {
    auto monthly = std::make_shared<MyCardMonthlyBenefitModel>();
    monthly->benfYyyymm = yearMonthKey(json, "benf_yyyymm");
    monthly->benfType = text(json, "benf_type");
    const qint64 sum = amount(json, "benf_pts_sum_int");
    // The record's one sum goes to the field of its type. An unknown type leaves all three at
    // zero.
    if (monthly->benfType == kDiscount) {
        monthly->discountSum = sum;
    } else if (monthly->benfType == kPoint) {
        monthly->pointSum = sum;
    } else if (monthly->benfType == kMileage) {
        monthly->mileageSum = sum;
    }
    for (const auto& element : array(json, "benf_lmt_result_list")) {
        auto group = MyCardBenefitModel::fromJson(objectElement(element, "benf_lmt_result_list"));
        group->benfType = monthly->benfType;
        monthly->maxPerfBinIndex = std::max(monthly->maxPerfBinIndex, group->maxPerfBinIndex);
        monthly->benefits.push_back(std::move(group));
    }
    // Groups with equal used amounts keep their JSON order.
    std::stable_sort(monthly->benefits.begin(), monthly->benefits.end(),
                     [](const MyCardBenefitPtr& a, const MyCardBenefitPtr& b) {
                         return a->usedBenfLmtAmtInt > b->usedBenfLmtAmtInt;
                     });
    return monthly;
}

// Each record carries a sum only in its own type's field, so max keeps the non-zero one. For
// example, discount 5,000 here and point 300 in other give both. Appended groups are not sorted
// again, and benfType and benfYyyymm stay as they are.
void MyCardMonthlyBenefitModel::mergeBenefits(const MyCardMonthlyBenefitModel& other) {
    pointSum = std::max(pointSum, other.pointSum);
    discountSum = std::max(discountSum, other.discountSum);
    mileageSum = std::max(mileageSum, other.mileageSum);
    benefits.insert(benefits.end(), other.benefits.begin(), other.benefits.end());
    // The highest stage of all groups, as for a single record.
    maxPerfBinIndex = std::max(maxPerfBinIndex, other.maxPerfBinIndex);
}

// Only positive sums are shown, always in the order discount, point, mileage. For example,
// discount 5,000 and mileage 20 give "5,000원 할인, 20M 적립".
QString MyCardMonthlyBenefitModel::formattedTotalBenefit() const {
    QStringList parts;
    if (discountSum > 0) parts << fmt(discountSum) + QStringLiteral("원 할인");
    if (pointSum > 0) parts << fmt(pointSum) + QStringLiteral("P 적립");
    if (mileageSum > 0) parts << fmt(mileageSum) + QStringLiteral("M 적립");
    return parts.join(QStringLiteral(", "));
}

}  // namespace quendra
