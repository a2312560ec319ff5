// A catalogue card's terms as the estimate prices them: each benefit's rate
// (from its summary), where it pays (its place names) and the conditions its
// text states as issuers write them — monthly caps, caps shared by several
// benefits, minimums per approval, counts, stages by the previous month's
// spending, months of the year. A benefit whose text cannot be read is left
// out with a reason ("계산 제외"), never guessed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "benefit_summary_reader.h"
#include "card_model.h"
#include "merchant_kinds.h"

namespace quendra {

// A value that applies from a previous-month spending on ("전월실적 30만원 이상").
struct StageValue {
    qint64 fromSpending = 0;
    qint64 value = 0;  // a cap in the benefit's unit, or a rate numerator
    bool operator==(const StageValue&) const = default;
};

struct BenefitTerms {
    QString category;
    QString summary;
    QString text;  // the benefit's detail text, where the conditions are
    std::optional<BenefitRule> rule;
    QString exclusionReason;  // why it is left out
    BenefitPlace place;
    QString placeKey;  // the same key for the same place names

    qint64 minimumPerApproval = 0;         // "1만원 이상 결제 시"
    std::optional<qint64> capPerApproval;  // "건당 최대 2천원"
    QList<StageValue> monthlyCaps;         // one without stages has fromSpending 0
    QList<StageValue> rates;               // numerators over rule->rateDenominator
    int countPerMonth = 0;                 // 0: no count
    int countPerDay = 0;
    QList<int> months;                // 1..12; empty: every month
    qint64 requiredSpending = 0;      // the benefit's own previous-month minimum
    bool withoutRequirement = false;  // "전월실적 조건 없음"
    bool statesNoCap = false;         // "한도 없음": a cap stated as none
    bool stacks = false;              // "추가 적립", "중복": earned beside the others
    int sharedCap = -1;               // index into CardTerms::sharedCaps
    QStringList conditions;           // what was read, for the breakdown

    bool isReadable() const { return rule.has_value(); }
    // Whether the text says how far the benefit goes (a cap, or none).
    bool hasCap() const { return statesNoCap || !monthlyCaps.empty() || sharedCap >= 0; }
};

// One ceiling over several benefits ("통합 할인한도 월 2만원").
struct SharedCapTerms {
    QString text;
    qint64 cap = 0;
    std::vector<int> benefits;
};

struct CardTerms {
    std::optional<qint64> requiredSpending;  // none when unreadable
    std::optional<qint64> annualFee;         // domestic
    std::vector<BenefitTerms> benefits;      // in the card's order
    std::vector<SharedCapTerms> sharedCaps;

    // Whether any readable benefit states a cap.
    bool statesCaps() const;
};

// One benefit read, with the shared cap it names (empty text when none).
struct BenefitReading {
    BenefitTerms terms;
    QString sharedCapText;
    qint64 sharedCapAmount = 0;
};

class CardTermsReader {
public:
    static CardTerms read(const CardModel& card);
    // The same, each benefit read through `readBenefit` (a cache may stand in).
    template <typename ReadBenefit>
    static CardTerms read(const CardModel& card, ReadBenefit&& readBenefit);
    static BenefitReading readBenefit(const QString& category, const QString& summary,
                                      const QString& places, const QString& text);
    // The conditions of one benefit's text, applied to terms already holding
    // its rule; shared caps are returned through sharedCapText/sharedCapAmount.
    static void readConditions(const QString& text, BenefitTerms& terms,
                               QString* sharedCapText = nullptr, qint64* sharedCapAmount = nullptr);
    // "5천원", "1만 5천원", "1.5만원", "30만원", "5,000원"; none when unreadable.
    static std::optional<qint64> readWon(const QString& text);
};

namespace card_terms_detail {
std::optional<qint64> readRequiredSpending(const CardModel& card);
std::optional<qint64> readAnnualFee(const CardModel& card);
void benefitTexts(const BenefitModel& benefit, QString& places, QString& text);
void add(CardTerms& terms, const BenefitReading& reading);
}  // namespace card_terms_detail

template <typename ReadBenefit>
CardTerms CardTermsReader::read(const CardModel& card, ReadBenefit&& readBenefit) {
    CardTerms terms;
    terms.requiredSpending = card_terms_detail::readRequiredSpending(card);
    terms.annualFee = card_terms_detail::readAnnualFee(card);
    for (const BenefitModel& benefit : card.benefits) {
        QString places;
        QString text;
        card_terms_detail::benefitTexts(benefit, places, text);
        card_terms_detail::add(
            terms, readBenefit(benefit.getCategory(), benefit.getSummary(), places, text));
    }
    return terms;
}

}  // namespace quendra
