#include "card_estimate.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "common_utils.h"
#include "json.h"
#include "merchant_kinds.h"
#include "won_arithmetic.h"

namespace quendra {
namespace {

using Kind = BenefitRule::Kind;

const QString kNone = QStringLiteral("없음");
const QString kPointCategory = QStringLiteral("포인트");

// Entries that stand for every merchant.
bool isWholeMarket(const QString& detail, const QString& category) {
    return detail == QStringLiteral("국내가맹점") || detail == QStringLiteral("전가맹점") ||
           // The points category has no spending of its own: it is the whole market.
           (detail == category && category == kPointCategory);
}

// The spending category a part of a combined label ("편의점·카페") names.
QString categoryOfLabelPart(const QString& part) {
    static const std::pair<QString, QString> table[] = {
        {QStringLiteral("편의점"), QStringLiteral("마트/편의점")},
        {QStringLiteral("마트"), QStringLiteral("마트/편의점")},
        {QStringLiteral("카페"), QStringLiteral("커피/간식")},
        {QStringLiteral("커피"), QStringLiteral("커피/간식")},
        {QStringLiteral("영화"), QStringLiteral("영화/문화")},
        {QStringLiteral("주유"), QStringLiteral("주유")},
        {QStringLiteral("외식"), QStringLiteral("외식")},
    };
    for (const auto& [word, category] : table) {
        if (part == word) return category;
    }
    return {};
}

qint64 unitValue(RewardUnit unit, const AdvisorConversions& conversions) {
    switch (unit) {
        case RewardUnit::Won:
            return 1;
        case RewardUnit::Point:
            return conversions.pointValue;
        case RewardUnit::Mile:
            return conversions.mileValue;
    }
    return 0;
}

// One readable benefit while a card is priced: its value for an approval is
// base(amount) × multiplier ÷ divisor won.
struct Pricing {
    const BenefitRule* rule = nullptr;
    qint64 multiplier = 1;
    qint64 divisor = 1;

    qint64 base(qint64 amount) const {
        const qint64 sign = amount < 0 ? -1 : 1;
        const qint64 size = std::abs(amount);
        switch (rule->kind) {
            case Kind::Percent:
            case Kind::PerLitre:
                return amount;
            case Kind::PerApproval:
                // A discount never exceeds what was paid; points are as stated.
                return sign * (rule->unit == RewardUnit::Won ? std::min(rule->amount, size)
                                                             : rule->amount);
            case Kind::PerSpendUnit:
                return won::multiply(sign * (size / rule->spendUnit), rule->amount);
        }
        return 0;
    }
};

Pricing pricingOf(const BenefitRule& rule, const AdvisorConversions& conversions) {
    Pricing pricing;
    pricing.rule = &rule;
    const qint64 value = unitValue(rule.unit, conversions);
    switch (rule.kind) {
        case Kind::Percent:
            pricing.multiplier = won::multiply(rule.rateNumerator, value);
            pricing.divisor = rule.rateDenominator;
            break;
        case Kind::PerLitre:
            pricing.multiplier = won::multiply(rule.amount, value);
            pricing.divisor = conversions.fuelPricePerLitre;
            break;
        case Kind::PerApproval:
        case Kind::PerSpendUnit:
            pricing.multiplier = value;
            break;
    }
    return pricing;
}

// Whether a pays more than b on the same approval (exact, by cross products).
bool paysMore(const Pricing& a, qint64 baseA, const Pricing& b, qint64 baseB) {
    return __int128(baseA) * a.multiplier * b.divisor > __int128(baseB) * b.multiplier * a.divisor;
}

QString benefitDetails(const BenefitModel& benefit) {
    const auto detail = benefit.detailInfo();
    return detail ? jsonread::text(*detail, "benefit_category_details") : QString();
}

QString domesticFeeText(const CardModel& card) {
    const auto fees = jsonread::member(card.json(), "annual_fee_summary_info");
    return fees ? jsonread::text(*fees, "domestic_annual_fee") : QString();
}

void appendSorted(std::vector<int>& into, const std::vector<int>& from) {
    std::vector<int> merged;
    std::set_union(into.begin(), into.end(), from.begin(), from.end(), std::back_inserter(merged));
    into.swap(merged);
}

}  // namespace

std::vector<const BenefitContribution*> CardEstimate::largestContributions(int count) const {
    std::vector<const BenefitContribution*> paying;
    for (const BenefitContribution& contribution : breakdown) {
        if (contribution.monthlyAmount > 0) paying.push_back(&contribution);
    }
    std::stable_sort(paying.begin(), paying.end(), [](const auto* a, const auto* b) {
        return a->monthlyAmount > b->monthlyAmount;
    });
    if (int(paying.size()) > count) paying.resize(size_t(std::max(count, 0)));
    return paying;
}

QString CardEstimate::largestContributionsText(int count) const {
    QStringList parts;
    for (const BenefitContribution* contribution : largestContributions(count)) {
        parts << contribution->category + QLatin1Char(' ') +
                     CommonUtils::getFormattedCurrency(contribution->monthlyAmount) +
                     QStringLiteral("원");
    }
    return parts.join(QStringLiteral(" · "));
}

QString CardEstimate::rateText() const {
    if (!rateTenthsOfPercent) return {};
    const qint64 tenths = *rateTenthsOfPercent;
    const qint64 size = std::abs(tenths);
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 10) +
           QLatin1Char('.') + QString::number(size % 10) + QLatin1Char('%');
}

CardEstimator::CardEstimator(SpendingProfile profile, AdvisorConversions conversions)
    : profile_(std::move(profile)), conversions_(conversions) {
    if (!conversions_.isValid()) throw std::invalid_argument("conversion out of range");
    allMerchants_.resize(profile_.merchants.size());
    std::iota(allMerchants_.begin(), allMerchants_.end(), 0);
}

std::optional<qint64> CardEstimator::readWonText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == kNone) return 0;
    if (trimmed.isEmpty()) return std::nullopt;
    try {
        const qint64 amount = CommonUtils::convertFormattedKRWToInt(trimmed);
        if (amount < 0) return std::nullopt;
        return amount;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

const std::vector<int>& CardEstimator::merchantsContaining(const QString& name) const {
    auto [it, inserted] = byName_.try_emplace(name);
    if (inserted) {
        for (int i : allMerchants_) {
            if (profile_.merchants[size_t(i)].merchant.contains(name, Qt::CaseInsensitive))
                it->second.push_back(i);
        }
    }
    return it->second;
}

const std::vector<int>& CardEstimator::merchantsOfCategory(const QString& category) const {
    auto [it, inserted] = byCategory_.try_emplace(category);
    if (inserted) {
        for (int i : allMerchants_) {
            if (profile_.merchants[size_t(i)].category == category) it->second.push_back(i);
        }
    }
    return it->second;
}

std::vector<int> CardEstimator::matchingMerchants(const QString& category, const QString& details,
                                                  const QStringList& labelParts) const {
    std::vector<int> matched;
    for (const QString& piece : details.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString detail = piece.trimmed();
        if (detail.isEmpty()) continue;
        if (isWholeMarket(detail, category)) return allMerchants_;
        if (detail == category) {
            appendSorted(matched, merchantsOfCategory(category));
        } else if (detail == QStringLiteral("해외가맹점")) {
            continue;  // approvals do not say where the card was used
        } else {
            appendSorted(matched, merchantsContaining(detail));
            // A kind of merchant ("대중교통") also covers merchants that do not name it.
            const QString kind = merchant_kinds::categoryOf(detail);
            if (!kind.isEmpty()) appendSorted(matched, merchantsOfCategory(kind));
        }
    }
    // A combined label ("편의점·카페") also names the categories it covers.
    if (labelParts.size() > 1) {
        for (const QString& part : labelParts) {
            const QString named = categoryOfLabelPart(part);
            if (!named.isEmpty()) appendSorted(matched, merchantsOfCategory(named));
        }
    }
    return matched;
}

const SummaryReading& CardEstimator::readingOf(const QString& summary) const {
    auto [it, inserted] = readings_.try_emplace(summary);
    if (inserted) it->second = BenefitSummaryReader::read(summary);
    return it->second;
}

const std::vector<int>& CardEstimator::merchantsFor(const QString& category, const QString& details,
                                                    const QStringList& labelParts) const {
    const QString key = category + QLatin1Char('\n') + details + QLatin1Char('\n') +
                        labelParts.join(QLatin1Char('\n'));
    auto [it, inserted] = byBenefit_.try_emplace(key);
    if (inserted) it->second = matchingMerchants(category, details, labelParts);
    return it->second;
}

CardEstimate CardEstimator::estimate(const CardModel& card) const {
    CardEstimate estimate;
    estimate.card = card;
    const auto required = readWonText(card.monthlyPerformanceMin);
    const auto fee = readWonText(domesticFeeText(card));
    if (!required || !fee) {
        estimate.status = CardEstimate::Status::Unreadable;
        estimate.statusText = !required ? QStringLiteral("전월실적 조건을 읽을 수 없음")
                                        : QStringLiteral("연회비를 읽을 수 없음");
        return estimate;
    }
    estimate.requiredMonthlySpending = *required;
    estimate.annualFee = *fee;
    estimate.monthlyFee = won::divideRounded(*fee, 12);

    try {
        const qint64 months = profile_.monthCount();
        struct Working {
            Pricing pricing;
            const std::vector<int>* merchants = nullptr;
            qint64 base = 0;
            qint64 spending = 0;
        };
        std::vector<Working> working(size_t(card.benefits.size()));
        estimate.breakdown.resize(working.size());
        for (size_t i = 0; i < working.size(); ++i) {
            const BenefitModel& benefit = card.benefits[qsizetype(i)];
            BenefitContribution& contribution = estimate.breakdown[i];
            contribution.category = benefit.getCategory();
            contribution.summary = benefit.getSummary();
            const SummaryReading& reading = readingOf(contribution.summary);
            contribution.rule = reading.rule;
            contribution.exclusionReason = reading.exclusionReason;
            if (!contribution.rule) continue;
            working[i].pricing = pricingOf(*contribution.rule, conversions_);
            working[i].merchants = &merchantsFor(contribution.category, benefitDetails(benefit),
                                                 contribution.rule->labelParts);
        }

        // Every matched merchant once, with the benefits that match it.
        std::vector<std::pair<int, size_t>> pairs;
        for (size_t i = 0; i < working.size(); ++i) {
            if (!working[i].merchants) continue;
            for (int merchant : *working[i].merchants) pairs.emplace_back(merchant, i);
        }
        std::sort(pairs.begin(), pairs.end());
        for (size_t start = 0; start < pairs.size();) {
            size_t end = start;
            while (end < pairs.size() && pairs[end].first == pairs[start].first) ++end;
            const ProfileMerchantSpending& merchant =
                profile_.merchants[size_t(pairs[start].first)];
            std::vector<bool> paid(end - start, false);
            for (qint64 amount : merchant.approvals) {
                if (amount == 0) continue;
                // Chosen on the approval's size: a refund takes back what the
                // purchase would have earned.
                const qint64 size = std::abs(amount);
                size_t best = start;
                qint64 bestBase = working[pairs[start].second].pricing.base(size);
                for (size_t k = start + 1; k < end; ++k) {
                    const Working& candidate = working[pairs[k].second];
                    const qint64 base = candidate.pricing.base(size);
                    if (paysMore(candidate.pricing, base, working[pairs[best].second].pricing,
                                 bestBase)) {
                        best = k;
                        bestBase = base;
                    }
                }
                for (size_t k = start; k < end; ++k) {
                    const size_t index = pairs[k].second;
                    if (k != best) {
                        ++estimate.breakdown[index].approvalsTakenByOtherBenefits;
                        continue;
                    }
                    Working& chosen = working[index];
                    chosen.base = won::add(chosen.base, chosen.pricing.base(amount));
                    chosen.spending = won::add(chosen.spending, amount);
                    ++estimate.breakdown[index].matchedApprovalCount;
                    paid[k - start] = true;
                }
            }
            for (size_t k = start; k < end; ++k) {
                if (paid[k - start])
                    estimate.breakdown[pairs[k].second].matchedMerchants << merchant.merchant;
            }
            start = end;
        }

        const bool met = estimate.requiredMonthlySpending <= profile_.monthlyAverageTotal;
        for (size_t i = 0; i < working.size(); ++i) {
            BenefitContribution& contribution = estimate.breakdown[i];
            if (!contribution.rule || months == 0) continue;
            const Working& benefit = working[i];
            contribution.matchedMonthlySpending = won::divideRounded(benefit.spending, months);
            if (!met) continue;
            contribution.monthlyAmount =
                won::divideRounded(won::multiply(benefit.base, benefit.pricing.multiplier),
                                   won::multiply(benefit.pricing.divisor, months));
            estimate.monthlyBenefit = won::add(estimate.monthlyBenefit, contribution.monthlyAmount);
        }
        if (!met) {
            estimate.status = CardEstimate::Status::RequiredSpendingNotMet;
            estimate.statusText =
                QStringLiteral("전월실적 미달 (필요 %1원)")
                    .arg(CommonUtils::getFormattedCurrency(estimate.requiredMonthlySpending));
        }
        estimate.figure = won::subtract(estimate.monthlyBenefit, estimate.monthlyFee);
        if (profile_.monthlyAverageTotal > 0) {
            estimate.rateBasisPoints = won::divideRounded(won::multiply(estimate.figure, 10000),
                                                          profile_.monthlyAverageTotal);
            estimate.rateTenthsOfPercent = won::divideRounded(won::multiply(estimate.figure, 1000),
                                                              profile_.monthlyAverageTotal);
        }
    } catch (const won::OverflowError&) {
        estimate = CardEstimate{};
        estimate.card = card;
        estimate.status = CardEstimate::Status::Unreadable;
        estimate.statusText = QStringLiteral("금액이 너무 커서 계산할 수 없음");
    }
    return estimate;
}

std::vector<CardEstimate> CardEstimator::rank(const QList<CardModel>& cards) const {
    std::vector<CardEstimate> estimates;
    estimates.reserve(size_t(cards.size()));
    for (const CardModel& card : cards) estimates.push_back(estimate(card));
    std::sort(estimates.begin(), estimates.end(), [](const CardEstimate& a, const CardEstimate& b) {
        if (a.hasFigure() != b.hasFigure()) return a.hasFigure();
        if (a.hasFigure() && a.figure != b.figure) return a.figure > b.figure;
        if (a.card.qdCardName != b.card.qdCardName) return a.card.qdCardName < b.card.qdCardName;
        return a.card.qdCardId < b.card.qdCardId;
    });
    return estimates;
}

}  // namespace quendra
