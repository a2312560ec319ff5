#include "card_model.h"

#include "null_safe_key_walker.h"

namespace quendra {

namespace {

const std::shared_ptr<const Json>& emptyJson() {
    static const auto empty = std::make_shared<const Json>(Json::object());
    return empty;
}

QString memberText(const Json& object, std::string_view key) {
    const Json* member = presentMember(object, key);
    if (!member) return {};
    return member->is_string() ? displayText(member->get_ref<const std::string&>())
                               : displayText(dumpCompact(*member));
}

}  // namespace

CardModel::CardModel() : json_(emptyJson()) {}

void CardModel::readFields(const Json& object) {
    if (!object.is_object()) {
        throw JsonReadError(std::string("a card is a ") + object.type_name() +
                            ", expected an object");
    }
    if (const Json* hit = presentMember(object, "keyword_hit_info")) {
        keywordHitInfo = SearchResultContextModel::fromJson(*hit);
    }
    qdCardId = readText(object, "qd_card_id");
    qdCardName = presentMember(object, "qd_card_name") ? readText(object, "qd_card_name")
                                                       : readText(object, "card_name");
    titleBenefitSummary = readText(object, "title_benefit_summary");
    cardImageUrl = readFullText(object, "card_image_url");
    cardPageUrl = readFullText(object, "card_page_url");
    monthlyPerformanceMin = readText(object, "monthly_performance_min");
    qdCardCompany = readText(object, "qd_card_company");

    if (!presentMember(object, "benefit_summary_info")) return;
    const Json& summaries =
        NullSafeKeyWalker(object)["benefit_summary_info"]["benefit_summary_info_list"].value();
    if (summaries.is_object() && summaries.empty()) return;  // no list at all
    if (!summaries.is_array()) {
        throw JsonReadError("benefit_summary_info.benefit_summary_info_list is not an array");
    }
    if (summaries.empty()) return;
    const Json& details =
        NullSafeKeyWalker(object)["benefit_detail_info"]["benefit_summary_info_list"].value();
    if (!details.is_array() || details.size() < summaries.size()) {
        throw JsonReadError("card " + qdCardId.toStdString() + " has " +
                            std::to_string(summaries.size()) +
                            " benefit summaries but fewer detail items");
    }
    // The items stay in the card's object; the benefits share it.
    benefits.reserve(qsizetype(summaries.size()));
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        benefits.append(BenefitModel(std::shared_ptr<const Json>(json_, &summaries[i]),
                                     std::shared_ptr<const Json>(json_, &details[i])));
    }
}

CardModel CardModel::fromJson(const Json& object) {
    CardModel card;
    card.json_ = std::make_shared<const Json>(object);
    card.readFields(*card.json_);
    return card;
}

CardModel CardModel::fromJson(Json&& object) {
    CardModel card;
    card.json_ = std::make_shared<const Json>(std::move(object));
    card.readFields(*card.json_);
    return card;
}

CardModel CardModel::getEmptyCard() {
    CardModel card;
    card.qdCardId = QStringLiteral("0");
    card.qdCardCompany = QStringLiteral("현대카드");
    return card;
}

Json CardModel::toJson() const {
    const Json* id = presentMember(*json_, "qd_card_id");
    if (id && id->is_string() && !id->get_ref<const std::string&>().empty()) return *json_;
    Json object = Json::object();
    object["qd_card_id"] = qdCardId.toStdString();
    object["qd_card_name"] = qdCardName.toStdString();
    object["title_benefit_summary"] = titleBenefitSummary.toStdString();
    object["card_image_url"] = cardImageUrl.toStdString();
    object["card_page_url"] = cardPageUrl.toStdString();
    object["keyword_hit_info"] = keywordHitInfo.toJson();
    object["monthly_performance_min"] = monthlyPerformanceMin.toStdString();
    object["qd_card_company"] = qdCardCompany.toStdString();
    return object;
}

bool CardModel::canIssue() const {
    const Json* flag = presentMember(*json_, "issuable_flag");
    return flag && *flag == "1";
}

QString CardModel::getIssuteState() const {
    const Json* flag = presentMember(*json_, "issuable_flag");
    if (!flag) return {};
    return *flag == "1" ? QStringLiteral("발급가능") : QStringLiteral("발급불가");
}

QString CardModel::getFormattedDomesticMembershipFee() const {
    const Json* fees = presentMember(*json_, "annual_fee_summary_info");
    if (!fees) return {};
    QStringList parts;
    if (presentMember(*fees, "domestic_annual_fee")) {
        parts.append(QStringLiteral("국내전용 ") + memberText(*fees, "domestic_annual_fee"));
    }
    if (presentMember(*fees, "overseas_annual_fee")) {
        parts.append(QStringLiteral("해외겸용 ") + memberText(*fees, "overseas_annual_fee"));
    }
    return parts.join(QStringLiteral(", "));
}

QStringList CardModel::getGlobalMembershipBrand() const {
    const Json* fees = presentMember(*json_, "annual_fee_summary_info");
    if (!fees) return {};
    return memberText(*fees, "brand_list").split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString CardModel::getFormattedMinimumCostToGetBenefit() const {
    return memberText(*json_, "monthly_performance_min");
}

bool CardModel::isLandscapeImage() const {
    const Json* format = presentMember(*json_, "card_image_format");
    return !format || *format == "가로형";
}

CardType CardModel::getCardType() const {
    const Json* type = presentMember(*json_, "card_type");
    if (type && *type == "02") return CardType::check;
    if (type && *type == "03") return CardType::hybrid;
    return CardType::credit;
}

QString CardModel::getSummary() const {
    const QString description = keywordHitInfo.getKeywordMatchDescription();
    return description.isEmpty() ? titleBenefitSummary : description;
}

}  // namespace quendra
