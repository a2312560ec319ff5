// A card on the market, read from a card object of the back-end. It keeps the
// whole object and derives every display text from it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "benefit_model.h"
#include "card_type.h"
#include "json_dom.h"
#include "search_result_context_model.h"

namespace quendra {

class CardModel {
public:
    CardModel();

    QString qdCardId;
    QString qdCardName;
    QString cardImageUrl;
    SearchResultContextModel keywordHitInfo;
    QString monthlyPerformanceMin;
    QString qdCardCompany;
    QList<BenefitModel> benefits;

    // Decoded from the card object when asked: a page reads fifty cards and
    // shows a few ("" for a card not read from an object).
    QString titleBenefitSummary() const;
    QString cardPageUrl() const;

    // The card object as received (inside its parsed answer, shared between
    // copies, never changed).
    JsonElement json() const { return json_.value(); }

    // Fails with JsonReadError when a text member holds another JSON type,
    // "keyword_hit_info" is incomplete, or the detail list is shorter than the
    // summary list. The card keeps the object (and so its parsed answer).
    static CardModel fromJson(const SharedJson& object);
    // The placeholder shown until a card is loaded.
    static CardModel getEmptyCard();

    // The card object as an insertion-ordered map (or the fields of a card
    // not read from one), for what is written: logs.
    Json toJson() const;

    bool canIssue() const;
    // "" / "발급가능" / "발급불가"
    QString getIssueState() const;
    QString getFormattedDomesticMembershipFee() const;
    QStringList getGlobalMembershipBrand() const;
    QString getFormattedMinimumCostToGetBenefit() const;
    bool isLandscapeImage() const;
    CardType getCardType() const;
    // The keyword hit description when there is one, else the title summary.
    QString getSummary() const;

    // Equal when id, name and company are.
    bool operator==(const CardModel& other) const {
        return qdCardId == other.qdCardId && qdCardName == other.qdCardName &&
               qdCardCompany == other.qdCardCompany;
    }

private:
    void readFields();
    SharedJson json_;
};

}  // namespace quendra
