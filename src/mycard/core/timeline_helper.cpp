/*
 * Builds the node trees that the my-card timelines draw from a card's monthly performance and
 * benefit models. Performance timelines come from stageTimeline, which orders a performance's
 * approvals by time and lists the stages from the top down. It hangs each approval under the stage
 * its running total falls in, keeping either all of them or a short summary. Benefit timelines
 * combine a limit node, a total node and the approvals that earned the benefit; the limit node is
 * dropped once the limit is reached. A missing record for the month, or an index past the end,
 * throws instead of giving an empty timeline.
 */
#include "timeline_helper.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "common_utils.h"

namespace quendra {
namespace {

const QString kNothingReceived = QStringLiteral("받은 혜택이 없어요.");
const QString kLimitReachedPrefix = QStringLiteral("한도 달성: ");

// Approval nodes are leaves: the title is the merchant, the description is the approved amount,
// and an approval without a valid time shows kNoTimeText.
TimelineNodeViewModel approvalNode(const MyCardApprovalModel& approval) {
    TimelineNodeViewModel node;
    node.title = approval.merchantName;
    node.description = amountText({}, approval.approvedAmt, u"원");
    node.dateText = approval.approvedDtime.isValid()
                        ? CommonUtils::getFormattedDate(approval.approvedDtime)
                        : MyCardApprovalModel::kNoTimeText;
    node.hidesSubTimeline = true;
    return node;
}

// An approval node of a benefit timeline.
TimelineNodeViewModel benefitApprovalNode(const MyCardApprovalModel& approval, bool perApproval,
                                          const QString& benefitType) {
    TimelineNodeViewModel node = approvalNode(approval);
    // Only a per-approval benefit that earned no points is drawn as not achieved; in summed groups
    // every approval is achieved and carries no note.
    node.isAchieved = !(perApproval && approval.benfPtsInt < 1);
    if (perApproval)
        node.noteText = CommonUtils::getFormattedBenefit(benefitType, approval.benfPtsInt);
    return node;
}

TimelineNodeViewModel emptyNode() {
    TimelineNodeViewModel node;
    node.title = kNothingReceived;
    return node;
}

bool firstDetailIsPerApproval(const MyCardBenefitModel& group) {
    // A group without details is shown as summed.
    return !group.details.empty() && group.details.front()->isBenefitBasedOnEachApproval();
}

// A month with no performance record throws runtime_error naming the card's year and month, while
// an index past the end throws out_of_range.
const MyCardPerformanceModel& performanceAt(const MyCardModel& card, std::size_t index) {
    const auto monthly = card.getMonthlyPerformanceModel();
    if (!monthly)
        throw std::runtime_error("no performance record for " +
                                 (card.year + QLatin1Char('/') + card.month).toStdString());
    if (index >= monthly->performances.size())
        throw std::out_of_range("no performance at position " + std::to_string(index));
    return *monthly->performances[index];
}

// The performance's approvals oldest first, ties in list order: the order of
// MyCardApprovalModel::approvedEarlier, with each time taken apart once.
std::vector<const MyCardApprovalModel*> approvalsByTime(const MyCardPerformanceModel& perf) {
    // Days are Julian day numbers, so dates compare as integers. A valid date with an invalid time
    // gets msecs -1 and sorts before the timed approvals of that day.
    struct Timed {
        qint64 day;
        int msecs;
        const MyCardApprovalModel* approval;
    };
    std::vector<Timed> timed;
    timed.reserve(perf.approvals.size());
    for (const auto& approval : perf.approvals) {
        // Approvals without a time go last.
        if (!approval->approvedDtime.isValid()) {
            timed.push_back({std::numeric_limits<qint64>::max(), 0, approval.get()});
            continue;
        }
        const QTime time = approval->approvedDtime.time();
        timed.push_back({approval->approvedDtime.date().toJulianDay(),
                         time.isValid() ? time.msecsSinceStartOfDay() : -1, approval.get()});
    }
    // stable_sort keeps list order among approvals with the same day and time, including all of
    // those without a time.
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
        return a.day < b.day || (a.day == b.day && a.msecs < b.msecs);
    });
    std::vector<const MyCardApprovalModel*> approvals;
    approvals.reserve(timed.size());
    for (const Timed& t : timed) approvals.push_back(t.approval);
    return approvals;
}

enum class StageChildren { all, summary };

// The stage timeline of a performance. The summary makes only the approval
// nodes it keeps: the newest of the top stage when every stage is met, else
// the newest three of the first achieved stage with approvals, from the top.
TimelineNodes stageTimeline(const MyCardPerformanceModel& perf, StageChildren which) {
    // Running totals were set in time order when the document was read.
    const std::vector<const MyCardApprovalModel*> approvals = approvalsByTime(perf);
    // The admitted total is the running total of the approval that sorts last; it is 0 when there
    // are no approvals.
    const qint64 admitted = approvals.empty() ? 0 : approvals.back()->cumulativePerfAmt;
    // Stages are half-open: for a stage from 300000 to 500000, a running total of 500000 belongs
    // to the stage above.
    const auto inStage = [](const MyCardBenefitStageModel& s, const MyCardApprovalModel& a) {
        return a.cumulativePerfAmt >= s.startAmount && a.cumulativePerfAmt < s.nextStartAmount;
    };
    const std::size_t stageCount = perf.stages.size();
    // Stage k counts from the top; so do the nodes below.
    const auto stageAt = [&](std::size_t k) -> const MyCardBenefitStageModel& {
        // perf.stages is lowest first, so k = 0 is the highest stage.
        return *perf.stages[stageCount - 1 - k];
    };

    // The largest size_t means no cap, which StageChildren::all keeps for every stage; the summary
    // caps every stage at 0 and then lifts one of them.
    std::vector<std::size_t> keep(stageCount, std::numeric_limits<std::size_t>::max());
    if (which == StageChildren::summary && stageCount > 0) {
        std::fill(keep.begin(), keep.end(), 0);
        const auto hasApprovals = [&](std::size_t k) {
            return std::any_of(
                approvals.begin(), approvals.end(),
                [&](const MyCardApprovalModel* a) { return inStage(stageAt(k), *a); });
        };
        // Approvals in the top stage mean every stage is met, so only the newest of them is kept.
        if (hasApprovals(0)) {
            keep[0] = 1;
        } else {
            for (std::size_t k = 0; k < stageCount; ++k) {
                // Otherwise the search runs down from the top for the first stage that the
                // admitted total has reached and that holds approvals; that stage keeps three.
                if (admitted >= stageAt(k).startAmount && hasApprovals(k)) {
                    keep[k] = 3;
                    break;
                }
            }
        }
    }

    TimelineNodes nodes;
    nodes.reserve(stageCount + 1);
    bool topHasApprovals = false;
    for (std::size_t k = 0; k < stageCount; ++k) {
        const MyCardBenefitStageModel& s = stageAt(k);
        TimelineNodeViewModel node;
        node.title = s.binNo == 0 ? QStringLiteral("무혜택 실적구간")
                                  : QStringLiteral("실적 ") + QString::number(s.binNo) + "구간";
        node.description = s.binStartAmt + QStringLiteral(" 이상");
        node.isAchieved = admitted >= s.startAmount;
        node.hidesSubTimeline = s.isLast;
        node.isCurrent = s.binNo == perf.perfBinNo;
        // Walking newest first puts the newest approval on top and lets the cap keep the newest
        // ones.
        for (auto approval = approvals.rbegin(); approval != approvals.rend(); ++approval) {
            const MyCardApprovalModel& a = **approval;
            if (!inStage(s, a)) continue;
            // This is set before the cap check, so a top stage capped at 0 still counts as having
            // approvals.
            if (k == 0) topHasApprovals = true;
            if (node.children.size() >= keep[k]) break;
            auto child = approvalNode(a);
            // An approval that added nothing to the performance shows its exclusion reason; a
            // negative included amount is drawn as not achieved but gets no note.
            child.isAchieved = a.perfIncludedAmt > 0;
            if (a.perfIncludedAmt == 0)
                child.noteText = QStringLiteral("실적제외: ") + a.perfExclusionReason;
            node.children.push_back(std::move(child));
        }
        nodes.push_back(std::move(node));
    }

    // When the top stage holds approvals, a summary node goes first, and the top stage opens its
    // nested timeline and is no longer marked current.
    if (topHasApprovals) {
        nodes.front().hidesSubTimeline = false;
        nodes.front().isCurrent = false;
        TimelineNodeViewModel achieved;
        achieved.title = QStringLiteral("이번 달 실적 달성");
        // The count in the description is the top stage's binNo, for example "3구간 모두 달성".
        achieved.description =
            QString::number(perf.stages.back()->binNo) + QStringLiteral("구간 모두 달성");
        achieved.isAchieved = true;
        achieved.hidesSubTimeline = true;
        nodes.insert(nodes.begin(), std::move(achieved));
    }
    // A single node arises only from one stage whose top holds no approvals; when that stage
    // starts at 0, its title is replaced.
    if (nodes.size() == 1 && perf.stages.front()->startAmount == 0)
        nodes.front().title = QStringLiteral("무실적 혜택");
    return nodes;
}

}  // namespace

// A missing benefit record throws runtime_error, and an index past the end of the month's groups
// throws out_of_range.
TimelineNodes TimelineHelper::buildBenefitTimelineNodeViewModels(const MyCardModel& card,
                                                                 std::size_t index) {
    const auto monthly = card.getMonthlyBenefitModel();
    if (!monthly)
        throw std::runtime_error("no benefit record for " +
                                 (card.year + QLatin1Char('/') + card.month).toStdString());
    if (index >= monthly->benefits.size())
        throw std::out_of_range("no benefit group at position " + std::to_string(index));
    const MyCardBenefitModel& group = *monthly->benefits[index];

    const auto limitNode = [&group] {
        TimelineNodeViewModel limit;
        limit.title = group.getFormattedLimit();
        limit.description = QStringLiteral("이번 달 한도");
        limit.hidesSubTimeline = true;
        limit.isCurrent = true;
        return limit;
    };

    // With nothing used and nothing approved, only the limit node and the "받은 혜택이 없어요." node are
    // shown.
    if (group.usedBenfLmtAmtInt == 0 && group.approvals.empty()) return {limitNode(), emptyNode()};

    const bool perApproval = firstDetailIsPerApproval(group);
    std::vector<const MyCardApprovalModel*> shown;
    shown.reserve(group.approvals.size());
    // Per-approval groups leave out approvals that earned no points; summed groups keep them all.
    for (const auto& approval : group.approvals) {
        if (!perApproval || approval->benfPtsInt > 0) shown.push_back(approval.get());
    }
    const std::size_t recentCount = std::min<std::size_t>(3, shown.size());
    const QString shownCount = QString::number(shown.size());

    TimelineNodeViewModel recentNode;
    recentNode.title = QStringLiteral("최근 받은 혜택 ") + QString::number(recentCount) + "건";
    recentNode.description = QStringLiteral("전체 ") + shownCount + "건";
    recentNode.isAchieved = true;

    TimelineNodeViewModel total;
    total.title = group.getFormattedBenefit();
    total.description = perApproval ? QStringLiteral("총 ") + shownCount + "건"
                                    : QStringLiteral("총 ") + shownCount + "건 합산 혜택";
    total.isAchieved = true;
    total.isCurrent = true;
    total.isInProgress = true;

    qint64 runningSum = 0;
    // Only the last recentCount shown approvals are walked, oldest of them first, and the running
    // sum covers just these. With a limit of 10000 and points 4000, 5000 and 3000, the sums 4000
    // and 9000 go to recentNode and 12000 goes to total.
    for (std::size_t i = shown.size() - recentCount; i < shown.size(); ++i) {
        const MyCardApprovalModel& approval = *shown[i];
        runningSum += approval.benfPtsInt;
        // What went past the limit is shown against the total, the rest as recent.
        (runningSum > group.benfLmtAmtInt ? total : recentNode)
            .children.push_back(benefitApprovalNode(approval, perApproval, group.benfType));
    }
    // Both lists are reversed so that the newest approval is on top.
    std::reverse(recentNode.children.begin(), recentNode.children.end());
    std::reverse(total.children.begin(), total.children.end());

    // An unlimited group (shown as "혜택 무제한") has no limit to reach.
    if (group.hasLimit && group.benfLmtAmtInt == group.usedBenfLmtAmtInt) {
        // Once the limit is reached, the limit node is dropped, and the total, prefixed "한도 달성: ",
        // leads with its nested timeline hidden.
        total.title = kLimitReachedPrefix + total.title;
        total.hidesSubTimeline = true;
        total.isCurrent = false;
        total.isInProgress = false;
        TimelineNodes nodes;
        nodes.reserve(2);
        nodes.push_back(std::move(total));
        nodes.push_back(std::move(recentNode));
        return nodes;
    }
    // Otherwise the order is limit, total, recent.
    TimelineNodes nodes;
    nodes.reserve(3);
    nodes.push_back(limitNode());
    nodes.push_back(std::move(total));
    nodes.push_back(std::move(recentNode));
    return nodes;
}

// Both performance builders throw through performanceAt for a missing record or index; this one
// keeps every approval, while the summarized one keeps a few.
TimelineNodes TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(const MyCardModel& card,
                                                                      std::size_t index) {
    return stageTimeline(performanceAt(card, index), StageChildren::all);
}

TimelineNodes TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(
    const MyCardModel& card, std::size_t index) {
    return stageTimeline(performanceAt(card, index), StageChildren::summary);
}

TimelineNodes TimelineHelper::buildBenefitDetailTimelineNodeViewModels(
    const MyCardBenefitModel& group, const MyCardBenefitDetailModel& detail) {
    // Formatted in the group's kind of benefit; the group's own detail is left as read.
    const QString& benefitType = group.benfType;
    // Node achievement and counting follow the group's first detail, while the limit check below
    // follows this detail's own kind.
    const bool perApproval = firstDetailIsPerApproval(group);

    const auto limitNode = [&] {
        TimelineNodeViewModel limit;
        limit.title = detail.getFormattedLimitAs(benefitType);
        limit.description = detail.getFormattedGlobalLimitAs(benefitType);
        limit.hidesSubTimeline = true;
        limit.isCurrent = true;
        return limit;
    };

    // A detail with no points and no approvals shows only its limit and the empty node.
    if (detail.benfPtsSumInt == 0 && detail.approvals.empty()) return {limitNode(), emptyNode()};

    TimelineNodeViewModel approvalsNode;
    approvalsNode.isAchieved = true;
    approvalsNode.children.reserve(detail.approvals.size());
    // Approvals appear in reverse list order, with the last listed on top; unlike the group
    // timeline, none are left out.
    for (auto approval = detail.approvals.rbegin(); approval != detail.approvals.rend(); ++approval)
        approvalsNode.children.push_back(benefitApprovalNode(**approval, perApproval, benefitType));

    const bool detailPerApproval = detail.isBenefitBasedOnEachApproval();
    TimelineNodeViewModel benefit;
    benefit.title = detail.getFormattedBenefitAs(benefitType);
    if (detailPerApproval) {
        // In a per-approval group only approvals with points are counted; otherwise every approval
        // of the detail is counted.
        const auto counted =
            perApproval
                ? std::count_if(detail.approvals.begin(), detail.approvals.end(),
                                [](const MyCardApprovalPtr& a) { return a->benfPtsInt > 0; })
                : qsizetype(detail.approvals.size());
        benefit.description = QStringLiteral("총 ") + QString::number(counted) + "건";
    } else {
        benefit.description =
            QStringLiteral("총 ") + QString::number(detail.approvals.size()) + "건 합산 혜택";
    }
    benefit.isAchieved = true;
    benefit.isCurrent = true;
    benefit.isInProgress = true;

    TimelineNodes nodes;
    nodes.reserve(3);
    // An unlimited detail (shown as "혜택 무제한") has no limit to reach.
    if (detail.hasOwnLimit() && detail.benfLmtAmtInt == detail.benfPtsSumInt && detailPerApproval) {
        // The limit counts as reached only for a per-approval detail with its own limit whose
        // point sum equals that limit; only then is the limit node left out.
        benefit.title = kLimitReachedPrefix + benefit.title;
        benefit.hidesSubTimeline = true;
        benefit.isCurrent = false;
        benefit.isInProgress = false;
    } else {
        nodes.push_back(limitNode());
    }
    nodes.push_back(std::move(benefit));
    nodes.push_back(std::move(approvalsNode));
    return nodes;
}

std::vector<TimelineBoxData> TimelineHelper::buildBenefitDetailTimelineBoxList(
    const MyCardBenefitModel& group) {
    // The group keeps the order it was read in: its first detail decides how the
    // group is presented, on every visit.
    std::vector<const MyCardBenefitDetailModel*> details;
    details.reserve(group.details.size());
    for (const auto& detail : group.details) details.push_back(detail.get());
    // Sorting a copy of the pointers orders the boxes by point sum, largest first with ties in
    // group order, without touching group.details.
    std::stable_sort(details.begin(), details.end(),
                     [](const MyCardBenefitDetailModel* a, const MyCardBenefitDetailModel* b) {
                         return a->benfPtsSumInt > b->benfPtsSumInt;
                     });
    std::vector<TimelineBoxData> boxes;
    boxes.reserve(details.size());
    for (const MyCardBenefitDetailModel* detail : details) {
        TimelineBoxData box;
        box.nodes = buildBenefitDetailTimelineNodeViewModels(group, *detail);
        box.headerTitle = detail->benfDescSimple;
        // For example, perfBinIndex 2 gives the emphasised part "2구간 혜택" inside "실적 2구간 혜택
        // 적용중입니다.".
        box.headerEmphasized = QString::number(detail->perfBinIndex) + QStringLiteral("구간 혜택");
        box.headerLine = QStringLiteral("실적 ") + box.headerEmphasized + " 적용중입니다.";
        boxes.push_back(std::move(box));
    }
    return boxes;
}

bool TimelineHelper::isEdgeIndex(const std::vector<TimelineNodeViewModel>& children,
                                 std::size_t index) {
    // With three children the items run from 0 to 4, so 0 and 4 are the edges.
    return index == 0 || index == children.size() + 1;
}

}  // namespace quendra
