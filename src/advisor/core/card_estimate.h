// The card-terms engine: a catalogue card's terms priced against approvals,
// month by month — each approval earns the largest of the benefits whose
// place, minimum, count and stage it meets (excluded approvals earn nothing),
// then each benefit's monthly cap and each shared cap apply; points and miles
// are turned into won at the user's values and the annual fee ÷ 12 is
// subtracted for the monthly figure. Arithmetic is in integer won; a benefit
// earns whole units per approval (fractions dropped, as issuers do), and
// monthly averages are rounded half away from zero.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "advisor_conversions.h"
#include "card_model.h"
#include "card_terms.h"
#include "spending_profile.h"

namespace quendra {

// One benefit in one month.
struct BenefitMonthResult {
    bool active = false;  // its stage, months and requirement allow it
    int stage = -1;       // index of the stage reached (rates or caps); -1 without stages
    qint64 earned = 0;    // in the benefit's unit, before caps
    qint64 paid = 0;      // after its own cap and the shared cap
    qint64 paidWon = 0;
    std::optional<qint64> cap;           // in the benefit's unit; none when no cap is stated
    std::optional<qint64> remainingCap;  // the smaller of its own and the shared one
    int approvalCount = 0;
    int takenByOthers = 0;  // matching approvals another benefit paid more on
    qint64 spending = 0;
    std::vector<int> merchants;  // profile merchant indexes it paid on
};

struct MonthEstimate {
    QString yearMonth;
    qint64 qualifyingSpending = 0;
    bool requirementMet = false;
    std::vector<BenefitMonthResult> benefits;  // in the card's order
    std::vector<qint64> sharedCapRemaining;    // per shared cap
    qint64 totalWon = 0;
};

struct BenefitContribution {
    QString category;  // the benefit's catalogue category
    QString summary;
    std::optional<BenefitRule> rule;  // none when left out
    QString exclusionReason;          // why it was left out ("계산 제외")
    QStringList conditions;           // the conditions read from its text
    bool statesCap = false;
    qint64 monthlyAmount = 0;  // won per month, after caps
    qint64 monthlyBeforeCaps = 0;
    std::optional<qint64> monthlyCapWon;  // in the newest month
    std::optional<qint64> remainingCapWon;
    QString stageText;  // the stage of the newest month, "" without stages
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
    qint64 monthlyBenefit = 0;  // 혜택 합계, before the fee
    qint64 figure = 0;          // monthlyBenefit - monthlyFee
    bool statesCaps = false;    // false: "한도 정보 없음"
    int monthsRequirementMet = 0;
    // figure ÷ average monthly spending in hundredths of a per cent; none
    // without spending or without a figure.
    std::optional<qint64> rateBasisPoints;
    // The same in tenths of a per cent, rounded once from the figure.
    std::optional<qint64> rateTenthsOfPercent;
    std::vector<BenefitContribution> breakdown;  // in the card's order
    std::vector<MonthEstimate> months;           // the profile's months, newest first

    bool hasFigure() const { return status != Status::Unreadable; }
    // The paying contributions, largest first (ties in the card's order).
    std::vector<const BenefitContribution*> largestContributions(int count) const;
    // "커피/간식 4,200원 · 주유 3,100원 · 통신 1,000원"
    QString largestContributionsText(int count = 3) const;
    // The rate with one decimal, halves away from zero ("3.2%", "-0.4%"); ""
    // without a rate.
    QString rateText() const;
};

// The benefit texts read so far, by text: catalogue cards share a few dozen
// forms, and a ranking made again (another category, other conversions)
// reads none of them anew. Owned by whoever ranks more than once.
class CardTermsCache {
public:
    const BenefitReading& reading(const QString& category, const QString& summary,
                                  const QString& places, const QString& text);

private:
    std::unordered_map<QString, BenefitReading> readings_;
};

// Prices catalogue cards against one profile and one set of conversions.
// Remembers which merchants each place matches, so that pricing a whole
// catalogue matches each place once.
class CardEstimator {
public:
    static inline const QString kNoCapsNote = QStringLiteral("한도 정보 없음");

    // Without a cache of its own, the estimator reads texts into one of its own.
    CardEstimator(SpendingProfile profile, AdvisorConversions conversions,
                  std::shared_ptr<CardTermsCache> terms = nullptr);

    const SpendingProfile& profile() const { return profile_; }
    const AdvisorConversions& conversions() const { return conversions_; }

    CardEstimate estimate(const CardModel& card) const;
    // One month of the profile priced under the terms.
    MonthEstimate priceMonth(const CardTerms& terms, int month) const;
    // The same with the merchants each benefit matches already looked up.
    MonthEstimate priceMonth(const CardTerms& terms, int month,
                             const std::vector<const std::vector<char>*>& matches) const;
    // Every card, by figure (largest first); ties and cards without a figure
    // (last) by name, then id.
    std::vector<CardEstimate> rank(const QList<CardModel>& cards) const;

    // "없음" and an absent member are 0 won; nullopt when unreadable.
    static std::optional<qint64> readWonText(const QString& text);

private:
    const std::vector<char>& matchesOf(const BenefitTerms& benefit) const;
    std::vector<const std::vector<char>*> matchesOf(const CardTerms& terms) const;
    qint64 unitValue(RewardUnit unit) const;

    SpendingProfile profile_;
    AdvisorConversions conversions_;
    std::shared_ptr<CardTermsCache> terms_;
    mutable std::unordered_map<QString, std::vector<char>> matches_;
};

}  // namespace quendra
