/*
 * Builds a SpendingProfile in two steps. fromCards pools every card's counted approvals by
 * "yyyyMM" month, keeps the newest months with data and gives each the spending that decides its
 * stage. fromMonths then turns those months into merchant and category rows, a flat approval list
 * and month totals. Merchant indices are assigned as names first appear, then the rows are
 * re-sorted by monthly average and every approval's index is rewritten to match. Excluded
 * approvals stay in the approval list but only feed the excluded totals.
 */
#include "spending_profile.h"

#include <algorithm>
#include <map>
#include <set>

#include "won_arithmetic.h"
#include "year_month.h"

namespace quendra {
namespace {

// Sorts largest monthly average first and breaks ties by the given name member in ascending order,
// so the result does not depend on input order; e.g. B 5,000, A 5,000, C 9,000 sort as C, A, B.
template <typename Row>
void sortLargestFirst(std::vector<Row>& rows, QString Row::*name) {
    std::sort(rows.begin(), rows.end(), [name](const Row& a, const Row& b) {
        if (a.monthlyAverage != b.monthlyAverage) return a.monthlyAverage > b.monthlyAverage;
        return a.*name < b.*name;
    });
}

bool isExcluded(const MyCardApprovalModel& approval) {
    return !approval.perfExclusionReason.trimmed().isEmpty();
}

QString previousMonthKey(const QString& key) {
    return YearMonth::fromKey(key).addMonths(-1).key();
}

}  // namespace

SpendingProfile SpendingProfile::fromCards(const std::vector<MyCardPtr>& cards,
                                           const MerchantClassFunction& classOf, int monthCount) {
    // The greater-than ordering walks keys newest first, since "yyyyMM" strings sort the same way
    // as the months they name.
    std::set<QString, std::greater<>> monthsWithData;
    std::map<QString, qint64> countedByMonth;
    std::map<QString, std::vector<MyCardApprovalPtr>> approvalsByMonth;
    for (const MyCardPtr& card : cards) {
        for (const auto& [key, monthly] : card->monthlyPerformances) {
            // A card with no performance or no approvals for a month adds nothing, so that month
            // has data only if another card has approvals there.
            if (!monthly || monthly->countedApprovals.empty()) continue;
            monthsWithData.insert(key);
            auto& list = approvalsByMonth[key];
            list.insert(list.end(), monthly->countedApprovals.begin(),
                        monthly->countedApprovals.end());
            // Every month's counted sum is kept, including months older than the window, so the
            // oldest chosen month can still find the month before it.
            for (const MyCardApprovalPtr& approval : monthly->countedApprovals) {
                if (!isExcluded(*approval))
                    countedByMonth[key] = won::add(countedByMonth[key], approval->approvedAmt);
            }
        }
    }
    std::vector<ProfileMonthInput> inputs;
    for (const QString& key : monthsWithData) {
        // A monthCount of zero or less yields no months and so an empty profile.
        if (int(inputs.size()) >= monthCount) break;
        ProfileMonthInput input;
        input.yearMonth = key;
        input.approvals = approvalsByMonth[key];
        // E.g. with data in 202405, 202404 and 202402: 202405 uses 202404's counted sum, 202404
        // finds no 202403 and uses its own, and 202402 uses 202401's sum if one exists.
        const auto previous = countedByMonth.find(previousMonthKey(key));
        input.qualifyingSpending =
            previous != countedByMonth.end() ? previous->second : countedByMonth[key];
        inputs.push_back(std::move(input));
    }
    return fromMonths(inputs, classOf);
}

SpendingProfile SpendingProfile::fromMonths(const std::vector<ProfileMonthInput>& inputs,
                                            const MerchantClassFunction& classOf) {
    SpendingProfile profile;
    // Returning here keeps monthCount() below from being zero when it is used as a divisor.
    if (inputs.empty()) return profile;
    std::map<QString, int> merchantIndex;
    std::map<QString, ProfileCategorySpending> categories;
    for (const ProfileMonthInput& input : inputs) {
        const int month = int(profile.months.size());
        profile.months << input.yearMonth;
        // Start of this month's range in the flat list; the push after the loop closes the last
        // range.
        profile.monthBegin.push_back(profile.approvals.size());
        profile.qualifyingSpending.push_back(input.qualifyingSpending);
        qint64 counted = 0;
        std::vector<MyCardApprovalPtr> ordered = input.approvals;
        std::stable_sort(ordered.begin(), ordered.end(), MyCardApprovalModel::approvedEarlier);
        for (const MyCardApprovalPtr& approval : ordered) {
            // The first sight of a name fixes its index and is the only call to classOf for that
            // name; later approvals reuse the row.
            auto [found, inserted] =
                merchantIndex.try_emplace(approval->merchantName, int(profile.merchants.size()));
            if (inserted) {
                ProfileMerchantSpending merchant;
                merchant.merchant = approval->merchantName;
                const MerchantClass merchantClass = classOf(approval->merchantName);
                merchant.kind = merchantClass.kind;
                merchant.category = merchantClass.category;
                profile.merchants.push_back(std::move(merchant));
            }
            const bool excluded = isExcluded(*approval);
            profile.approvals.push_back({found->second, month, approval->approvedAmt,
                                         approval->approvedDtime.date(), excluded});
            // A merchant seen only through excluded approvals still keeps a row, with a zero
            // total.
            if (excluded) {
                profile.excludedTotal = won::add(profile.excludedTotal, approval->approvedAmt);
                continue;
            }
            ProfileMerchantSpending& merchant = profile.merchants[size_t(found->second)];
            merchant.totalAmount = won::add(merchant.totalAmount, approval->approvedAmt);
            merchant.approvals.push_back(approval->approvedAmt);
            ProfileCategorySpending& category = categories[merchant.category];
            category.category = merchant.category;
            category.totalAmount = won::add(category.totalAmount, approval->approvedAmt);
            ++category.approvalCount;
            counted = won::add(counted, approval->approvedAmt);
        }
        profile.countedSpending.push_back(counted);
        profile.totalAmount = won::add(profile.totalAmount, counted);
    }
    profile.monthBegin.push_back(profile.approvals.size());
    const qint64 months = profile.monthCount();
    // Approvals point at merchants by index: they follow the rows' new order.
    for (ProfileMerchantSpending& merchant : profile.merchants)
        merchant.monthlyAverage = won::divideRounded(merchant.totalAmount, months);
    // Sorting a copy keeps the old order long enough to map each old index to a name, and names
    // are unique. E.g. rows A (1,000) and B (5,000) become B, A, so an approval pointing at 0 (A)
    // now points at 1.
    std::vector<ProfileMerchantSpending> sorted = profile.merchants;
    sortLargestFirst(sorted, &ProfileMerchantSpending::merchant);
    std::map<QString, int> newIndex;
    for (size_t i = 0; i < sorted.size(); ++i) newIndex[sorted[i].merchant] = int(i);
    for (ProfileApproval& approval : profile.approvals)
        approval.merchant = newIndex[profile.merchants[size_t(approval.merchant)].merchant];
    profile.merchants = std::move(sorted);
    for (auto& [name, category] : categories) {
        category.monthlyAverage = won::divideRounded(category.totalAmount, months);
        profile.categories.push_back(std::move(category));
    }
    sortLargestFirst(profile.categories, &ProfileCategorySpending::category);
    profile.monthlyAverageTotal = won::divideRounded(profile.totalAmount, months);
    profile.excludedMonthlyAverage = won::divideRounded(profile.excludedTotal, months);
    return profile;
}

// Merchant rows are compared position by position, so the same merchants in another order count as
// different spending; category rows are not compared.
bool SpendingProfile::isSameSpending(const SpendingProfile& other) const {
    if (months != other.months || qualifyingSpending != other.qualifyingSpending ||
        countedSpending != other.countedSpending || excludedTotal != other.excludedTotal ||
        merchants.size() != other.merchants.size() || approvals.size() != other.approvals.size())
        return false;
    for (size_t i = 0; i < merchants.size(); ++i) {
        const ProfileMerchantSpending& a = merchants[i];
        const ProfileMerchantSpending& b = other.merchants[i];
        if (a.merchant != b.merchant || a.kind != b.kind || a.category != b.category ||
            a.totalAmount != b.totalAmount)
            return false;
    }
    return true;
}

}  // namespace quendra
