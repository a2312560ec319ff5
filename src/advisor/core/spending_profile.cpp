#include "spending_profile.h"

#include <algorithm>
#include <map>
#include <set>

#include "won_arithmetic.h"

namespace quendra {
namespace {

template <typename Row>
void sortLargestFirst(std::vector<Row>& rows, QString Row::*name) {
    std::sort(rows.begin(), rows.end(), [name](const Row& a, const Row& b) {
        if (a.monthlyAverage != b.monthlyAverage) return a.monthlyAverage > b.monthlyAverage;
        return a.*name < b.*name;
    });
}

}  // namespace

SpendingProfile SpendingProfile::fromCards(const std::vector<MyCardPtr>& cards,
                                           const MerchantCategoryFunction& categoryOf,
                                           int monthCount) {
    SpendingProfile profile;
    std::set<QString, std::greater<>> monthsWithData;
    for (const MyCardPtr& card : cards) {
        for (const auto& [key, monthly] : card->monthlyPerformances) {
            if (monthly && !monthly->countedApprovals.empty()) monthsWithData.insert(key);
        }
    }
    for (const QString& key : monthsWithData) {
        if (profile.months.size() >= monthCount) break;
        profile.months << key;
    }
    if (profile.months.isEmpty()) return profile;

    std::map<QString, ProfileMerchantSpending> merchants;
    std::map<QString, ProfileCategorySpending> categories;
    for (const MyCardPtr& card : cards) {
        for (const QString& key : profile.months) {
            const auto it = card->monthlyPerformances.find(key);
            if (it == card->monthlyPerformances.end() || !it->second) continue;
            for (const MyCardApprovalPtr& approval : it->second->countedApprovals) {
                ProfileMerchantSpending& merchant = merchants[approval->merchantName];
                if (merchant.merchant.isEmpty() && merchant.approvals.empty()) {
                    merchant.merchant = approval->merchantName;
                    merchant.category = categoryOf(approval->merchantName);
                }
                merchant.totalAmount = won::add(merchant.totalAmount, approval->approvedAmt);
                merchant.approvals.push_back(approval->approvedAmt);
                ProfileCategorySpending& category = categories[merchant.category];
                category.category = merchant.category;
                category.totalAmount = won::add(category.totalAmount, approval->approvedAmt);
                ++category.approvalCount;
                profile.totalAmount = won::add(profile.totalAmount, approval->approvedAmt);
            }
        }
    }
    const qint64 months = profile.monthCount();
    for (auto& [name, merchant] : merchants) {
        merchant.monthlyAverage = won::divideRounded(merchant.totalAmount, months);
        profile.merchants.push_back(std::move(merchant));
    }
    for (auto& [name, category] : categories) {
        category.monthlyAverage = won::divideRounded(category.totalAmount, months);
        profile.categories.push_back(std::move(category));
    }
    sortLargestFirst(profile.merchants, &ProfileMerchantSpending::merchant);
    sortLargestFirst(profile.categories, &ProfileCategorySpending::category);
    profile.monthlyAverageTotal = won::divideRounded(profile.totalAmount, months);
    return profile;
}

}  // namespace quendra
