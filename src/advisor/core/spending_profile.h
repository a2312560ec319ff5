// The user's spending as the estimate prices it: the last months with data
// over all the user's cards, month by month, per category and per merchant.
// Approvals the issuer leaves out of the spending requirement ("실적 제외":
// 무이자 할부, 세금, 상품권, ...) are kept apart: they earn nothing and do not
// count towards any card's required spending.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "merchant_category.h"
#include "my_card_model.h"

namespace quendra {

// The kind and spending category of a merchant name.
using MerchantClassFunction = std::function<MerchantClass(const QString& merchant)>;

struct ProfileCategorySpending {
    QString category;
    qint64 totalAmount = 0;     // over the profile's months
    qint64 monthlyAverage = 0;  // rounded half away from zero
    int approvalCount = 0;
};

struct ProfileMerchantSpending {
    QString merchant;
    QString kind;
    QString category;
    qint64 totalAmount = 0;  // counted approvals only
    qint64 monthlyAverage = 0;
    // Every counted amount over the profile's months (a refund is negative).
    std::vector<qint64> approvals;
};

// One approval as the estimate sees it.
struct ProfileApproval {
    int merchant = 0;  // index into merchants
    int month = 0;     // index into months
    qint64 amount = 0;
    QDate date;  // invalid when the document gave none
    bool excluded = false;
};

// One month of spending handed to the profile: its approvals and the counted
// spending that decides the month's stage (the issuer's previous-month
// spending).
struct ProfileMonthInput {
    QString yearMonth;  // "yyyyMM"
    std::vector<MyCardApprovalPtr> approvals;
    qint64 qualifyingSpending = 0;
};

class SpendingProfile {
public:
    static constexpr int kDefaultMonthCount = 3;

    // The newest monthCount months in which any card has an approval, from
    // each card's de-duplicated approvals. A month's stage is decided by the
    // counted spending of the calendar month before it, over all the cards;
    // without data for that month, by the month's own. Throws
    // won::OverflowError for sums out of range.
    static SpendingProfile fromCards(const std::vector<MyCardPtr>& cards,
                                     const MerchantClassFunction& classOf,
                                     int monthCount = kDefaultMonthCount);
    // The given months, newest first.
    static SpendingProfile fromMonths(const std::vector<ProfileMonthInput>& months,
                                      const MerchantClassFunction& classOf);

    QStringList months;                               // "yyyyMM", newest first
    std::vector<qint64> qualifyingSpending;           // per month
    std::vector<qint64> countedSpending;              // per month
    std::vector<ProfileCategorySpending> categories;  // largest monthly average first
    std::vector<ProfileMerchantSpending> merchants;   // largest monthly average first
    std::vector<ProfileApproval> approvals;           // by month, then in time order
    // Month m's approvals are approvals[monthBegin[m] .. monthBegin[m + 1]).
    std::vector<size_t> monthBegin;
    qint64 totalAmount = 0;  // counted
    qint64 monthlyAverageTotal = 0;
    qint64 excludedTotal = 0;  // left out of the requirement ("실적 제외")
    qint64 excludedMonthlyAverage = 0;

    int monthCount() const { return int(months.size()); }
    // The same months, spending and sorting of merchants: an estimate from
    // either would be the same.
    bool isSameSpending(const SpendingProfile& other) const;
    bool isEmpty() const { return months.isEmpty(); }
};

}  // namespace quendra
