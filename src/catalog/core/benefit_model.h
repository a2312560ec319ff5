// One benefit of a card: its summary item and the detail item at the same
// position. Only the detail item is shown. Both stay inside the card's own
// object, shared rather than copied.
#pragma once

#include <QString>
#include <memory>

#include "json.h"

namespace quendra {

class BenefitModel {
public:
    BenefitModel() = default;
    BenefitModel(std::shared_ptr<const Json> summary, std::shared_ptr<const Json> detail)
        : summary_(std::move(summary)), detail_(std::move(detail)) {}

    // {"benefit_summary_info": ..., "benefit_detail_info": ...}; empty when
    // the benefit was not read from a card.
    Json benefitInfo() const;
    const Json* summaryInfo() const { return summary_.get(); }
    const Json* detailInfo() const { return detail_.get(); }

    QString getCategory() const;
    QString getSummary() const;
    // Categories joined by ", ", one space, then the content text.
    QString getShortDescription() const;

    bool operator==(const BenefitModel& other) const {
        return benefitInfo() == other.benefitInfo();
    }

private:
    QString detailText(std::string_view key) const;

    std::shared_ptr<const Json> summary_;
    std::shared_ptr<const Json> detail_;
};

}  // namespace quendra
