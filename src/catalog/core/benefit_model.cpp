#include "benefit_model.h"

namespace quendra {

Json BenefitModel::benefitInfo() const {
    Json info = Json::object();
    if (summary_) info["benefit_summary_info"] = *summary_;
    if (detail_) info["benefit_detail_info"] = *detail_;
    return info;
}

QString BenefitModel::detailText(std::string_view key) const {
    if (!detail_) return {};
    const Json* member = presentMember(*detail_, key);
    if (!member) return {};
    // Shown as text whatever its JSON type, like string interpolation would.
    return member->is_string() ? displayText(member->get_ref<const std::string&>())
                               : displayText(dumpCompact(*member));
}

QString BenefitModel::getCategory() const {
    return detailText("benefit_category");
}

QString BenefitModel::getSummary() const {
    return detailText("benefit_summary_simple");
}

QString BenefitModel::getShortDescription() const {
    if (!detail_ || detail_->is_null()) return {};
    QString categories = detailText("benefit_category_details");
    categories.replace(QLatin1Char('|'), QStringLiteral(", "));
    return categories + QLatin1Char(' ') + detailText("benefit_content_simple");
}

}  // namespace quendra
