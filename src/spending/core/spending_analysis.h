// Where the user's money went, month by month, over the cards whose documents
// were read: totals, cards, categories, spending not counted toward the cards'
// targets, top merchants and the approvals behind them. Pure functions of the
// loaded MyCardModels; every sum is an exact, overflow-checked integer.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "my_card_model.h"

namespace quendra {

class MerchantCategoryTable;

// A sum that leaves 64 bits: reported, never wrapped.
class SpendingOverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// a + b; throws SpendingOverflowError when the sum does not fit.
qint64 checkedAdd(qint64 a, qint64 b);

// numerator ÷ denominator in tenths of a per cent (123 is 12.3%), rounded half
// away from zero; none when the denominator is not above 0.
std::optional<qint64> percentTenths(qint64 numerator, qint64 denominator);
// 123 -> "12.3%", -40 -> "-4.0%".
QString formatPercentTenths(qint64 tenths);

// What a point and a mile are worth in won, as the user values them for the
// card ranking (the same defaults).
struct RewardWonValues {
    qint64 pointValue = 1;
    qint64 mileValue = 15;
};

// One approval of the month as the analysis lists it.
struct SpendingApproval {
    MyCardApprovalPtr approval;
    MyCardPtr card;
    QString category;

    // Counted toward the card's performance in full.
    bool counted() const { return approval->perfIncludedAmt >= approval->approvedAmt; }
};

// One card in one month.
struct CardMonthSpending {
    MyCardPtr card;
    bool hasMonth = false;     // the card has a performance record for the month
    qint64 spending = 0;       // the my-cards tab's "사용 금액" (approvals once per tran_id)
    qint64 admitted = 0;       // counted toward performance
    qint64 approvalCount = 0;  // approvals listed for the month
    // Benefits received in the month, from the benefit records (as the my-cards tab).
    bool hasBenefitRecord = false;
    qint64 discount = 0;  // won
    qint64 points = 0;
    qint64 mileage = 0;
    QString benefitText;  // "5,000원 할인, 300P 적립", or "받은 혜택이 없어요."
    // (discount + points + mileage, at their won values) ÷ spending.
    std::optional<qint64> returnRateTenths;
    // "사용액 대비 혜택 1.2%", or "" without a rate; not the my-cards tab's
    // "혜택률", which is the share of a benefit's cap used.
    QString returnRateText;
    // Toward the next stage of the month's first performance (as the my-cards tab).
    bool requiresPerformance = true;
    bool inLastStage = false;
    qint64 moneyLeftToNextStage = 0;  // never negative
    QString nextStageText;            // "다음 구간까지 12,000원", or ""
};

struct CategorySpending {
    QString category;
    qint64 amount = 0;
    qint64 count = 0;
    std::optional<qint64> shareTenths;  // of the month's total; none when the total is not above 0
    std::vector<SpendingApproval> approvals;  // oldest first
};

// Approvals that did not count in full toward performance, by reason.
struct NotCountedGroup {
    QString reason;                           // perf_exclusion_reason; kNoReason when empty
    qint64 amount = 0;                        // their approved amounts
    qint64 excludedAmount = 0;                // approved minus counted
    std::vector<SpendingApproval> approvals;  // oldest first
};

struct MerchantSpending {
    QString merchant;
    QString category;
    qint64 amount = 0;
    qint64 count = 0;
};

// The month against the calendar month before it, when that month has data.
struct MonthChange {
    QString previousMonth;  // "yyyyMM"
    qint64 previousTotal = 0;
    qint64 amount = 0;                    // total - previousTotal
    std::optional<qint64> percentTenths;  // amount ÷ previousTotal; none when that is not above 0
};

struct MonthSpending {
    static inline const QString kNoReason = QStringLiteral("사유 없음");

    QString month;  // "yyyyMM"
    qint64 total = 0;
    std::vector<CardMonthSpending> cards;      // every analysed card, list order
    QString previousMonth;                     // the calendar month before ("yyyyMM")
    std::optional<MonthChange> change;         // none when previousMonth has no data
    std::vector<CategorySpending> categories;  // with approvals only; largest amount first
    qint64 notCountedTotal = 0;
    std::vector<NotCountedGroup> notCounted;     // largest amount first
    std::vector<MerchantSpending> topMerchants;  // at most five, largest amount first
    std::vector<SpendingApproval> approvals;     // oldest first
};

// One bar of the six-month chart.
struct MonthBar {
    QString month;  // "yyyyMM"
    qint64 total = 0;
    std::vector<qint64> perCard;  // parallel to SpendingAnalysis::cards()
};

// The approvals list narrowed to a category or a card (by MyCardModel::cardId).
struct SpendingFilter {
    std::optional<QString> category;
    std::optional<QString> cardId;
};

class SpendingAnalysis {
public:
    static constexpr int kChartMonths = 6;
    static constexpr int kTopMerchants = 5;

    // The user's cards in list order. Only cards whose document was read whole
    // (isDetailInfoLoaded and not failed) are analysed; the others are missing.
    explicit SpendingAnalysis(const QList<MyCardPtr>& cards);

    const std::vector<MyCardPtr>& cards() const { return cards_; }
    const std::vector<MyCardPtr>& missingCards() const { return missing_; }
    // Months in which an analysed card has a performance record, newest first.
    const QStringList& months() const { return months_; }
    // The newest month in which any analysed card has an approval; "" when none.
    const QString& latestMonthWithApprovals() const { return latestWithApprovals_; }

    // The month's total over all analysed cards (0 for a month without data).
    qint64 totalOf(const QString& month) const;
    // The analysis of one month; throws SpendingOverflowError for a sum past 64 bits.
    MonthSpending analyseMonth(const QString& month, const MerchantCategoryTable& table,
                               const RewardWonValues& values = {}) const;
    // Six months with data for the chart, oldest first: the newest six when they
    // hold `chosen`, else the six that end with it (the oldest six when fewer
    // than five months are older).
    std::vector<MonthBar> chartMonths(const QString& chosen) const;
    // The month before / after `month` among months(); "" at either end.
    QString olderMonth(const QString& month) const;
    QString newerMonth(const QString& month) const;

    static std::vector<SpendingApproval> filtered(const MonthSpending& month,
                                                  const SpendingFilter& filter);

private:
    std::vector<MyCardPtr> cards_;
    std::vector<MyCardPtr> missing_;
    QStringList months_;
    QString latestWithApprovals_;
};

}  // namespace quendra
