// Turns a card's month into the node lists of its timelines. Every text and
// display flag is decided here; the timeline boxes only draw them.
#pragma once

#include <QString>
#include <vector>

#include "my_card_benefit_model.h"
#include "my_card_model.h"

namespace quendra {

struct TimelineNodeViewModel {
    QString title;  // an empty title draws no marker
    QString description;
    QString dateText;  // approvals only, "MM.dd HH:mm"
    QString noteText;  // benefit phrase or exclusion reason of an approval
    bool isAchieved = false;
    bool hidesSubTimeline = false;                // no nested timeline, not even its connector
    bool isCurrent = false;                       // dashed connectors in the point colour
    bool isInProgress = false;                    // pulsing marker instead of a check mark
    std::vector<TimelineNodeViewModel> children;  // first child on top
};
using TimelineNodes = std::vector<TimelineNodeViewModel>;

// The data side of one benefit detail's timeline box.
struct TimelineBoxData {
    QString headerTitle;
    QString headerLine;        // "실적 2구간 혜택 적용중입니다."
    QString headerEmphasized;  // the part of headerLine drawn emphasised: "2구간 혜택"
    bool hasMoreButton = false;
    bool hasFooter = false;
    TimelineNodes nodes;
};

class TimelineHelper {
public:
    static TimelineHelper& shared();

    // Benefit group i of the card's selected month.
    TimelineNodes buildBenefitTimelineNodeViewModels(const MyCardModel& card,
                                                     std::size_t index) const;
    // Stages of performance i of the selected month with the approvals that reached them.
    // Sorts the performance's approvals by time and sets their cumulativePerfAmt.
    TimelineNodes buildApprovalTimelineNodeViewModelsFrom(const MyCardModel& card,
                                                          std::size_t index) const;
    TimelineNodes buildSummarizedApprovalTimelineNodeViewModelsFrom(const MyCardModel& card,
                                                                    std::size_t index) const;
    // Sets the detail's benfType from the group.
    TimelineNodes buildBenefitDetailTimelineNodeViewModels(const MyCardBenefitModel& group,
                                                           MyCardBenefitDetailModel& detail) const;
    // One box per detail, largest benefit first; the group's own order is left as read.
    std::vector<TimelineBoxData> buildBenefitDetailTimelineBoxList(
        const MyCardBenefitModel& group) const;

    // A nested timeline has children + 2 items; the first and the last are spacers.
    static bool isEdgeIndex(const std::vector<TimelineNodeViewModel>& children, std::size_t index);

private:
    TimelineHelper() = default;
};

}  // namespace quendra
