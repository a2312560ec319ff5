// The user's spending as the estimate prices it: the last months with data
// over all the user's cards, per category and per merchant, as monthly
// averages. Each merchant keeps its approvals, because a benefit is chosen
// per approval.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "my_card_model.h"

namespace quendra {

// The spending category of a merchant name ("기타" when unknown).
using MerchantCategoryFunction = std::function<QString(const QString& merchant)>;

struct ProfileCategorySpending {
    QString category;
    qint64 totalAmount = 0;     // over the profile's months
    qint64 monthlyAverage = 0;  // rounded half away from zero
    int approvalCount = 0;
};

struct ProfileMerchantSpending {
    QString merchant;
    QString category;
    qint64 totalAmount = 0;
    qint64 monthlyAverage = 0;
    // Every approved amount over the profile's months (a refund is negative).
    std::vector<qint64> approvals;
};

class SpendingProfile {
public:
    static constexpr int kDefaultMonthCount = 3;

    // The newest monthCount months in which any card has an approval, from
    // each card's de-duplicated approvals. Throws won::OverflowError for sums
    // out of range.
    static SpendingProfile fromCards(const std::vector<MyCardPtr>& cards,
                                     const MerchantCategoryFunction& categoryOf,
                                     int monthCount = kDefaultMonthCount);

    QStringList months;                               // "yyyyMM", newest first
    std::vector<ProfileCategorySpending> categories;  // largest monthly average first
    std::vector<ProfileMerchantSpending> merchants;   // largest monthly average first
    qint64 totalAmount = 0;
    qint64 monthlyAverageTotal = 0;

    int monthCount() const { return int(months.size()); }
    bool isEmpty() const { return months.isEmpty(); }
};

}  // namespace quendra
