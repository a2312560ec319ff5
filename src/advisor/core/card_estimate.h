// A catalogue card priced against the user's spending profile: the benefit it
// would have paid per month, net of its domestic annual fee, with the
// breakdown per benefit.
//
// Arithmetic is in integer won. Each approval earns at most one benefit of the
// card (the largest for that approval; on a tie the first listed). A benefit's
// monthly amount is its total over the profile's months divided by the number
// of months, rounded half away from zero once per benefit; the card's benefit
// is the sum of those amounts, and the fee per month is the annual fee ÷ 12,
// rounded the same way.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <unordered_map>
#include <vector>

#include "advisor_conversions.h"
#include "benefit_summary_reader.h"
#include "card_model.h"
#include "spending_profile.h"

namespace quendra {

struct BenefitContribution {
    QString category;  // the benefit's catalogue category
    QString summary;
    std::optional<BenefitRule> rule;  // none when left out
    QString exclusionReason;          // why it was left out ("계산 제외")
    qint64 monthlyAmount = 0;         // won per month
    // The spending it was paid on: merchants and their monthly spending.
    QStringList matchedMerchants;
    qint64 matchedMonthlySpending = 0;
    int matchedApprovalCount = 0;
    // Matching approvals that another benefit of the card paid more on.
    int approvalsTakenByOtherBenefits = 0;

    bool isExcluded() const { return !rule.has_value(); }
};

struct CardEstimate {
    enum class Status {
        Estimated,
        RequiredSpendingNotMet,  // earns nothing; the fee still counts
        Unreadable,              // fee or required spending unreadable: no figure
    };

    CardModel card;
    Status status = Status::Estimated;
    QString statusText;  // "전월실적 미달 (필요 300,000원)", or why there is no figure
    qint64 requiredMonthlySpending = 0;
    qint64 annualFee = 0;  // domestic
    qint64 monthlyFee = 0;
    qint64 monthlyBenefit = 0;
    qint64 figure = 0;  // monthlyBenefit - monthlyFee
    // figure ÷ average monthly spending in hundredths of a per cent; none
    // without spending or without a figure.
    std::optional<qint64> rateBasisPoints;
    // The same in tenths of a per cent, rounded once from the figure.
    std::optional<qint64> rateTenthsOfPercent;
    std::vector<BenefitContribution> breakdown;  // in the card's order

    bool hasFigure() const { return status != Status::Unreadable; }
    // The paying contributions, largest first (ties in the card's order).
    std::vector<const BenefitContribution*> largestContributions(int count) const;
    // "커피/간식 4,200원 · 주유 3,100원 · 통신 1,000원"
    QString largestContributionsText(int count = 3) const;
    // The rate with one decimal, halves away from zero ("3.2%", "-0.4%"); ""
    // without a rate.
    QString rateText() const;
};

// Prices catalogue cards against one profile and one set of conversions.
// Remembers which merchants each benefit detail name matches, so that pricing
// a whole catalogue reads each name once.
class CardEstimator {
public:
    static inline const QString kNoCapsNote = QStringLiteral("월 한도 미반영");

    CardEstimator(SpendingProfile profile, AdvisorConversions conversions);

    const SpendingProfile& profile() const { return profile_; }
    const AdvisorConversions& conversions() const { return conversions_; }

    CardEstimate estimate(const CardModel& card) const;
    // Every card, by figure (largest first); ties and cards without a figure
    // (last) by name, then id.
    std::vector<CardEstimate> rank(const QList<CardModel>& cards) const;

    // "없음" and an absent member are 0 won; nullopt when unreadable.
    static std::optional<qint64> readWonText(const QString& text);

private:
    struct Candidate;
    const std::vector<int>& merchantsContaining(const QString& name) const;
    const std::vector<int>& merchantsOfCategory(const QString& category) const;
    std::vector<int> matchingMerchants(const QString& category, const QString& details,
                                       const QStringList& labelParts) const;
    // The reading of a summary and the merchants a benefit matches, each
    // worked out once: catalogue cards share a few dozen forms.
    const SummaryReading& readingOf(const QString& summary) const;
    const std::vector<int>& merchantsFor(const QString& category, const QString& details,
                                         const QStringList& labelParts) const;

    SpendingProfile profile_;
    AdvisorConversions conversions_;
    std::vector<int> allMerchants_;
    mutable std::unordered_map<QString, std::vector<int>> byName_;
    mutable std::unordered_map<QString, std::vector<int>> byCategory_;
    mutable std::unordered_map<QString, SummaryReading> readings_;
    mutable std::unordered_map<QString, std::vector<int>> byBenefit_;
};

}  // namespace quendra
