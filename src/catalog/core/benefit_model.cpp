/*
 * Builds a benefit's JSON and texts from its two optional shared items. benefitInfo writes each
 * present item as ordered JSON under its own key, the info getters hand out the element, and the
 * text getters read single members of the detail item through detailText.
 */
#include "benefit_model.h"

namespace quendra {

Json BenefitModel::benefitInfo() const {
    Json info = Json::object();
    if (summary_) info["benefit_summary_info"] = toOrderedJson(*summary_);
    if (detail_) info["benefit_detail_info"] = toOrderedJson(*detail_);
    return info;
}

std::optional<JsonElement> BenefitModel::summaryInfo() const {
    if (!summary_) return std::nullopt;
    return summary_->value();
}

std::optional<JsonElement> BenefitModel::detailInfo() const {
    if (!detail_) return std::nullopt;
    return detail_->value();
}

QString BenefitModel::detailText(std::string_view key) const {
    if (!detail_) return {};
    const auto member = presentMember(*detail_, key);
    if (!member) return {};
    // Shown as text whatever its JSON type, like string interpolation would.
    return member->is_string() ? jsonread::textOf(*member) : displayText(compactText(*member));
}

QString BenefitModel::getCategory() const {
    return detailText("benefit_category");
}

QString BenefitModel::getSummary() const {
    return detailText("benefit_summary_simple");
}

QString BenefitModel::getShortDescription() const {
    // A missing or null detail item gives "" rather than a lone space. With an item, categories
    // "a|b" and content "x" give "a, b x".
    if (!detail_ || detail_->value().is_null()) return {};
    QString categories = detailText("benefit_category_details");
    categories.replace(QLatin1Char('|'), QStringLiteral(", "));
    return categories + QLatin1Char(' ') + detailText("benefit_content_simple");
}

}  // namespace quendra
