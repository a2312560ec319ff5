// One benefit of a card: its summary item and the detail item at the same
// position. Only the detail item is shown. Both stay inside the card's own
// parsed answer, shared rather than copied.
#pragma once

#include <QString>
#include <optional>

#include "json_dom.h"

namespace quendra {

class BenefitModel {
public:
    BenefitModel() = default;
    BenefitModel(SharedJson summary, SharedJson detail)
        : summary_(std::move(summary)), detail_(std::move(detail)) {}

    // {"benefit_summary_info": ..., "benefit_detail_info": ...}; empty when
    // the benefit was not read from a card.
    Json benefitInfo() const;
    std::optional<JsonElement> summaryInfo() const;
    std::optional<JsonElement> detailInfo() const;

    QString getCategory() const;
    QString getSummary() const;
    // Categories joined by ", ", one space, then the content text.
    QString getShortDescription() const;

    bool operator==(const BenefitModel& other) const {
        return summary_ == other.summary_ && detail_ == other.detail_;
    }

private:
    QString detailText(std::string_view key) const;

    std::optional<SharedJson> summary_;
    std::optional<SharedJson> detail_;
};

}  // namespace quendra
