/*
 * Derives a benefit's display texts from the "benefit_detail_info" object inside benefitInfo. Each
 * getter reads one member through detailText, which gives a non-string member as its compact JSON
 * text and gives "" when the object or the member is missing.
 */
#include "catalog/benefit_model.h"

namespace quendra {

QString BenefitModel::detailText(std::string_view key) const {
    const Json* detail = presentMember(benefitInfo, "benefit_detail_info");
    if (!detail) return {};
    const Json* member = presentMember(*detail, key);
    if (!member) return {};
    // Shown as text whatever its JSON type, like string interpolation would.
    return member->is_string() ? toQString(member->get_ref<const std::string&>())
                               : toQString(dumpCompact(*member));
}

QString BenefitModel::getCategory() const {
    return detailText("benefit_category");
}

QString BenefitModel::getSummary() const {
    return detailText("benefit_summary_simple");
}

QString BenefitModel::getShortDescription() const {
    // Returns "" here rather than the lone space the join below would produce.
    if (!presentMember(benefitInfo, "benefit_detail_info")) return {};
    QString categories = detailText("benefit_category_details");
    categories.replace(QLatin1Char('|'), QStringLiteral(", "));
    return categories + QLatin1Char(' ') + detailText("benefit_content_simple");
}

}  // namespace quendra
