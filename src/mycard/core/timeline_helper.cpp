#include "timeline_helper.h"

#include <algorithm>
#include <stdexcept>

#include "common_utils.h"

namespace quendra {
namespace {

const QString kNothingReceived = QStringLiteral("받은 혜택이 없어요.");
const QString kLimitReachedPrefix = QStringLiteral("한도 달성: ");
const QString kUnlimited = QStringLiteral("혜택 무제한");

QString fmt(qint64 amount) {
    return CommonUtils::shared().getFormattedCurrency(amount);
}

TimelineNodeViewModel approvalNode(const MyCardApprovalModel& approval) {
    TimelineNodeViewModel node;
    node.title = approval.merchantName;
    node.description = fmt(approval.approvedAmt) + QStringLiteral("원");
    node.dateText = CommonUtils::shared().getFormattedDate(approval.approvedDtime);
    node.hidesSubTimeline = true;
    return node;
}

// An approval node of a benefit timeline.
TimelineNodeViewModel benefitApprovalNode(const MyCardApprovalModel& approval, bool perApproval,
                                          const QString& benefitType) {
    TimelineNodeViewModel node = approvalNode(approval);
    node.isAchieved = !(perApproval && approval.benfPtsInt < 1);
    if (perApproval)
        node.noteText = CommonUtils::shared().getFormattedBenefit(benefitType, approval.benfPtsInt);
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

MyCardPerformanceModel& performanceAt(const MyCardModel& card, std::size_t index) {
    const auto monthly = card.getMonthlyPerformanceModel();
    if (!monthly)
        throw std::runtime_error("no performance record for " +
                                 card.getSelectedYearMonthKey().toStdString());
    if (index >= monthly->performances.size())
        throw std::out_of_range("no performance at position " + std::to_string(index));
    return *monthly->performances[index];
}

}  // namespace

TimelineHelper& TimelineHelper::shared() {
    static TimelineHelper instance;
    return instance;
}

TimelineNodes TimelineHelper::buildBenefitTimelineNodeViewModels(const MyCardModel& card,
                                                                 std::size_t index) const {
    const auto monthly = card.getMonthlyBenefitModel();
    if (!monthly)
        throw std::runtime_error("no benefit record for " +
                                 card.getSelectedYearMonthKey().toStdString());
    if (index >= monthly->benefits.size())
        throw std::out_of_range("no benefit group at position " + std::to_string(index));
    const MyCardBenefitModel& group = *monthly->benefits[index];

    TimelineNodeViewModel limit;
    limit.title = group.getFormattedLimit();
    limit.description = QStringLiteral("이번 달 한도");
    limit.hidesSubTimeline = true;
    limit.isCurrent = true;

    if (group.usedBenfLmtAmtInt == 0 && group.approvals.empty()) return {limit, emptyNode()};

    const bool perApproval = firstDetailIsPerApproval(group);
    std::vector<MyCardApprovalPtr> shown;
    for (const auto& approval : group.approvals) {
        if (!perApproval || approval->benfPtsInt > 0) shown.push_back(approval);
    }
    const std::size_t recentCount = std::min<std::size_t>(3, shown.size());
    const std::vector<MyCardApprovalPtr> recent(shown.end() - qsizetype(recentCount), shown.end());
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
    for (const auto& approval : recent) {
        runningSum += approval->benfPtsInt;
        auto node = benefitApprovalNode(*approval, perApproval, group.benfType);
        // What went past the limit is shown against the total, the rest as recent.
        (runningSum > group.benfLmtAmtInt ? total : recentNode).children.push_back(node);
    }
    std::reverse(recentNode.children.begin(), recentNode.children.end());
    std::reverse(total.children.begin(), total.children.end());

    // An unlimited group (shown as "혜택 무제한") has no limit to reach.
    if (group.getFormattedLimit() != kUnlimited && group.benfLmtAmtInt == group.usedBenfLmtAmtInt) {
        total.title = kLimitReachedPrefix + total.title;
        total.hidesSubTimeline = true;
        total.isCurrent = false;
        total.isInProgress = false;
        return {total, recentNode};
    }
    return {limit, total, recentNode};
}

TimelineNodes TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(const MyCardModel& card,
                                                                      std::size_t index) const {
    MyCardPerformanceModel& perf = performanceAt(card, index);
    auto& approvals = perf.approvals;
    std::stable_sort(approvals.begin(), approvals.end(), MyCardApprovalModel::approvedEarlier);
    qint64 admitted = 0;
    for (const auto& approval : approvals) {
        admitted += approval->perfIncludedAmt;
        approval->cumulativePerfAmt = admitted;
    }

    TimelineNodes nodes;
    for (auto stage = perf.stages.rbegin(); stage != perf.stages.rend(); ++stage) {
        const MyCardBenefitStageModel& s = **stage;
        TimelineNodeViewModel node;
        node.title = s.binNo == 0 ? QStringLiteral("무혜택 실적구간")
                                  : QStringLiteral("실적 ") + QString::number(s.binNo) + "구간";
        node.description = s.binStartAmt + QStringLiteral(" 이상");
        node.isAchieved = admitted >= s.startAmount;
        node.hidesSubTimeline = s.isLast;
        node.isCurrent = s.binNo == perf.perfBinNo;
        for (auto approval = approvals.rbegin(); approval != approvals.rend(); ++approval) {
            const MyCardApprovalModel& a = **approval;
            if (a.cumulativePerfAmt < s.startAmount || a.cumulativePerfAmt >= s.nextStartAmount)
                continue;
            auto child = approvalNode(a);
            child.isAchieved = a.perfIncludedAmt > 0;
            if (a.perfIncludedAmt == 0)
                child.noteText = QStringLiteral("실적제외: ") + a.perfExclusionReason;
            node.children.push_back(std::move(child));
        }
        nodes.push_back(std::move(node));
    }

    if (!nodes.empty() && !nodes.front().children.empty()) {
        nodes.front().hidesSubTimeline = false;
        nodes.front().isCurrent = false;
        TimelineNodeViewModel achieved;
        achieved.title = QStringLiteral("이번 달 실적 달성");
        achieved.description =
            QString::number(perf.stages.back()->binNo) + QStringLiteral("구간 모두 달성");
        achieved.isAchieved = true;
        achieved.hidesSubTimeline = true;
        nodes.insert(nodes.begin(), std::move(achieved));
    }
    if (nodes.size() == 1 && perf.stages.front()->startAmount == 0)
        nodes.front().title = QStringLiteral("무실적 혜택");
    return nodes;
}

TimelineNodes TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(
    const MyCardModel& card, std::size_t index) const {
    TimelineNodes nodes = buildApprovalTimelineNodeViewModelsFrom(card, index);
    const std::size_t stageCount = performanceAt(card, index).stages.size();
    if (nodes.size() > stageCount) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            auto& children = nodes[i].children;
            if (i == 1 && !children.empty()) {
                children.resize(1);
            } else if (i != 1) {
                children.clear();
            }
        }
        return nodes;
    }
    bool kept = false;
    for (auto& node : nodes) {
        if (!kept && node.isAchieved && !node.children.empty()) {
            if (node.children.size() > 3) node.children.resize(3);
            kept = true;
        } else {
            node.children.clear();
        }
    }
    return nodes;
}

TimelineNodes TimelineHelper::buildBenefitDetailTimelineNodeViewModels(
    const MyCardBenefitModel& group, MyCardBenefitDetailModel& detail) const {
    detail.benfType = group.benfType;
    const bool perApproval = firstDetailIsPerApproval(group);

    TimelineNodeViewModel limit;
    limit.title = detail.getFormattedLimit();
    limit.description = detail.getFormattedGlobalLimit();
    limit.hidesSubTimeline = true;
    limit.isCurrent = true;

    if (detail.benfPtsSumInt == 0 && detail.approvals.empty()) return {limit, emptyNode()};

    TimelineNodeViewModel approvalsNode;
    approvalsNode.isAchieved = true;
    for (auto approval = detail.approvals.rbegin(); approval != detail.approvals.rend(); ++approval)
        approvalsNode.children.push_back(
            benefitApprovalNode(**approval, perApproval, group.benfType));

    TimelineNodeViewModel benefit;
    benefit.title = detail.getFormattedBenefit();
    if (detail.isBenefitBasedOnEachApproval()) {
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

    // An unlimited detail (shown as "혜택 무제한") has no limit to reach.
    if (detail.getFormattedLimit() != kUnlimited && detail.benfLmtAmtInt == detail.benfPtsSumInt &&
        detail.isBenefitBasedOnEachApproval()) {
        benefit.title = kLimitReachedPrefix + benefit.title;
        benefit.hidesSubTimeline = true;
        benefit.isCurrent = false;
        benefit.isInProgress = false;
        return {benefit, approvalsNode};
    }
    return {limit, benefit, approvalsNode};
}

std::vector<TimelineBoxData> TimelineHelper::buildBenefitDetailTimelineBoxList(
    const MyCardBenefitModel& group) const {
    // The group keeps the order it was read in: its first detail decides how the
    // group is presented, on every visit.
    std::vector<MyCardBenefitDetailPtr> details = group.details;
    std::stable_sort(details.begin(), details.end(),
                     [](const MyCardBenefitDetailPtr& a, const MyCardBenefitDetailPtr& b) {
                         return a->benfPtsSumInt > b->benfPtsSumInt;
                     });
    std::vector<TimelineBoxData> boxes;
    for (const auto& detail : details) {
        TimelineBoxData box;
        box.nodes = buildBenefitDetailTimelineNodeViewModels(group, *detail);
        box.headerTitle = detail->benfDescSimple;
        box.headerEmphasized = QString::number(detail->perfBinIndex) + QStringLiteral("구간 혜택");
        box.headerLine = QStringLiteral("실적 ") + box.headerEmphasized + " 적용중입니다.";
        boxes.push_back(std::move(box));
    }
    return boxes;
}

bool TimelineHelper::isEdgeIndex(const std::vector<TimelineNodeViewModel>& children,
                                 std::size_t index) {
    return index == 0 || index == children.size() + 1;
}

}  // namespace quendra
