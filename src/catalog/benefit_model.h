// One benefit of a card: its summary item and the detail item at the same
// position. Only the detail item is shown.
#pragma once

#include <QString>

#include "backend/json.h"

namespace quendra {

class BenefitModel {
public:
    // {"benefit_summary_info": ..., "benefit_detail_info": ...}
    Json benefitInfo = Json::object();

    QString getCategory() const;
    QString getSummary() const;
    // Categories joined by ", ", one space, then the content text.
    QString getShortDescription() const;

    bool operator==(const BenefitModel& other) const = default;

private:
    QString detailText(std::string_view key) const;
};

}  // namespace quendra
