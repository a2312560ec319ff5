/*
 * Tests TimelineHelper's view-model builders: the benefit timeline of a group, the stage timeline
 * of a performance and its summary, the per-detail timeline and boxes, and isEdgeIndex. Each test
 * builds a card with one month, 202109, from the JSON helpers in my_card_test_data.h. It then
 * calls a builder with the card and a performance or group index and checks node titles, flags and
 * children. Approval times are chosen so the newest-first order of children can be checked. A
 * missing index throws std::out_of_range, and a selected month without records throws
 * std::runtime_error.
 */
#include <gtest/gtest.h>

#include "my_card_test_data.h"
#include "support/json_dom_support.h"
#include "timeline_helper.h"

namespace quendra {
namespace {

using namespace testdata;

// Flattens one level of nodes to their titles so whole timelines compare in one assertion.
QStringList titles(const TimelineNodes& nodes) {
    QStringList list;
    for (const auto& node : nodes) list << node.title;
    return list;
}

// A benefit group of one detail; approvals on consecutive days, in order.
MyCardJson benefitGroup(qint64 limit, qint64 used, const std::string& base,
                        std::vector<qint64> points) {
    MyCardJson approvals = MyCardJson::array();
    for (std::size_t i = 0; i < points.size(); ++i)
        approvals.push_back(approval(
            "B" + std::to_string(i + 1), 10000,
            "202109" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + "120000", -1,
            "", points[i]));
    return MyCardJson{{"benf_lmt_desc_simple", "생활 할인"},
                      {"benf_lmt_amt_int", limit},
                      {"used_benf_lmt_amt_int", used},
                      {"benf_calc_detail_list",
                       MyCardJson::array({{{"benf_desc_simple", "편의점"},
                                           {"benf_apply_base", base},
                                           {"perf_bin_index", 1},
                                           {"each_approval_details", std::move(approvals)}}})}};
}

// No performances, one benefit group at index 0.
MyCardPtr cardWithGroup(MyCardJson group, const std::string& type = "포인트") {
    return cardWithMonth(MyCardJson::array(), MyCardJson::array({std::move(group)}), type);
}

TEST(BenefitTimelineTest, SplitsRecentApprovalsAtTheLimit) {
    // Limit 2,500 above use 2,000, five approvals of 1,000 points on Sept 1 to 5.
    const auto card =
        cardWithGroup(benefitGroup(2500, 2000, "건별", {1000, 1000, 1000, 1000, 1000}));
    const auto nodes = TimelineHelper::buildBenefitTimelineNodeViewModels(*card, 0);
    ASSERT_EQ(nodes.size(), 3u);
    const auto& limit = nodes[0];
    EXPECT_EQ(limit.title, QStringLiteral("한도 2,500포인트"));
    EXPECT_EQ(limit.description, QStringLiteral("이번 달 한도"));
    EXPECT_FALSE(limit.isAchieved);
    EXPECT_TRUE(limit.hidesSubTimeline);
    EXPECT_TRUE(limit.isCurrent);

    const auto& total = nodes[1];
    EXPECT_EQ(total.title, QStringLiteral("총 2,000포인트 적립"));
    EXPECT_EQ(total.description, QStringLiteral("총 5건"));
    EXPECT_TRUE(total.isAchieved && total.isCurrent && total.isInProgress);
    EXPECT_FALSE(total.hidesSubTimeline);
    // Of the three newest approvals, B5 hangs under the total node and B4 and B3 under the recent
    // node, whose title still counts three.
    EXPECT_EQ(titles(total.children), QStringList({"가맹점 B5"}));

    const auto& recent = nodes[2];
    EXPECT_EQ(recent.title, QStringLiteral("최근 받은 혜택 3건"));
    EXPECT_EQ(recent.description, QStringLiteral("전체 5건"));
    EXPECT_TRUE(recent.isAchieved);
    EXPECT_FALSE(recent.isCurrent || recent.isInProgress || recent.hidesSubTimeline);
    EXPECT_EQ(titles(recent.children), QStringList({"가맹점 B4", "가맹점 B3"}));

    const auto& approvalNode = recent.children[0];
    EXPECT_EQ(approvalNode.description, QStringLiteral("10,000원"));
    EXPECT_EQ(approvalNode.dateText, QStringLiteral("09.04 12:00"));
    EXPECT_EQ(approvalNode.noteText, QStringLiteral("1,000포인트 적립"));
    EXPECT_TRUE(approvalNode.isAchieved && approvalNode.hidesSubTimeline);
    EXPECT_FALSE(approvalNode.isCurrent || approvalNode.isInProgress);
}

TEST(BenefitTimelineTest, CasesOfLimitAndUse) {
    const struct {
        const char* name;
        MyCardJson group;
        const char* type;
        QStringList titles;
        int totalChildren;  // -1: no total node
        const char* recentDescription;
    } cases[] = {
        {"unlimited",
         benefitGroup(0, 300, "건별", {100, 200}),
         "할인",
         {"혜택 무제한", "총 300원 할인", "최근 받은 혜택 2건"},
         2,
         "전체 2건"},
        {"unlimited above 999,999",
         benefitGroup(1000000, 300, "건별", {100, 0, 200}),
         "할인",
         {"혜택 무제한", "총 300원 할인", "최근 받은 혜택 2건"},
         0,
         "전체 2건"},
        {"limit reached",
         benefitGroup(10000, 10000, "건별", {4000, 6000}),
         "할인",
         {"한도 달성: 총 10,000원 할인", "최근 받은 혜택 2건"},
         0,
         "전체 2건"},
        {"past the limit",
         benefitGroup(5000, 5000, "건별", {3000, 1500, 1000}),
         "할인",
         {"한도 달성: 총 5,000원 할인", "최근 받은 혜택 3건"},
         1,
         "전체 3건"},
        {"nothing earned per approval",
         benefitGroup(5000, 0, "건별", {0, 0}),
         "포인트",
         {"한도 5,000포인트", "받은 혜택이 없어요.", "최근 받은 혜택 0건"},
         0,
         "전체 0건"},
        {"summed",
         benefitGroup(5000, 700, "합산", {0, 0, 0, 0}),
         "마일리지",
         {"한도 5,000마일리지", "총 700마일리지 적립", "최근 받은 혜택 3건"},
         0,
         "전체 4건"},
        // An unlimited group with nothing earned has not "reached" its limit.
        {"unlimited and nothing earned",
         benefitGroup(0, 0, "건별", {0}),
         "포인트",
         {"혜택 무제한", "받은 혜택이 없어요.", "최근 받은 혜택 0건"},
         0,
         "전체 0건"},
    };
    // nodes[size-2] is the total node in three-node timelines and the limit-reached node in
    // two-node ones, so totalChildren covers both shapes.
    for (const auto& c : cases) {
        const auto card = cardWithGroup(c.group, c.type);
        const auto nodes = TimelineHelper::buildBenefitTimelineNodeViewModels(*card, 0);
        EXPECT_EQ(titles(nodes), c.titles) << c.name;
        const auto& total = nodes[nodes.size() - 2];
        EXPECT_EQ(int(total.children.size()), c.totalChildren) << c.name;
        EXPECT_EQ(nodes.back().description, QString::fromUtf8(c.recentDescription)) << c.name;
    }
}

TEST(BenefitTimelineTest, LimitReachedTotalStopsItsTimeline) {
    // Limit and use are both 10,000, so the limit node itself carries the total and no separate
    // limit node is built.
    const auto card = cardWithGroup(benefitGroup(10000, 10000, "건별", {4000, 6000}), "할인");
    const auto nodes = TimelineHelper::buildBenefitTimelineNodeViewModels(*card, 0);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_TRUE(nodes[0].hidesSubTimeline);
    EXPECT_FALSE(nodes[0].isCurrent || nodes[0].isInProgress);
    EXPECT_TRUE(nodes[0].isAchieved);
}

TEST(BenefitTimelineTest, GroupWithoutUseOrApprovals) {
    // No approvals and no use: the second node carries no description and every flag is off.
    const auto card = cardWithGroup(benefitGroup(3000, 0, "건별", {}), "할인");
    const auto nodes = TimelineHelper::buildBenefitTimelineNodeViewModels(*card, 0);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].title, QStringLiteral("한도 3,000원"));
    EXPECT_EQ(nodes[1].title, QStringLiteral("받은 혜택이 없어요."));
    EXPECT_EQ(nodes[1].description, QString());
    EXPECT_FALSE(nodes[1].isAchieved || nodes[1].hidesSubTimeline || nodes[1].isCurrent ||
                 nodes[1].isInProgress);
}

TEST(BenefitTimelineTest, MissingRecordsFail) {
    const auto card = cardWithGroup(benefitGroup(3000, 0, "건별", {}));
    // Only group 0 exists, and the month has no performances, so both index lookups fail with
    // out_of_range.
    EXPECT_THROW(TimelineHelper::buildBenefitTimelineNodeViewModels(*card, 1), std::out_of_range);
    EXPECT_THROW(TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, 0),
                 std::out_of_range);
    // Selecting a month that has no records makes both builders throw runtime_error instead.
    card->month = QStringLiteral("8");
    EXPECT_THROW(TimelineHelper::buildBenefitTimelineNodeViewModels(*card, 0), std::runtime_error);
    EXPECT_THROW(TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, 0),
                 std::runtime_error);
}

// Stages 1, 2, 3 at 0원, 30만원, 70만원; approvals listed out of time order.
MyCardPtr threeStageCard(bool withFourth) {
    MyCardJson approvals = MyCardJson::array({approval("A2", 150000, "20210910090000"),
                                              approval("A1", 200000, "20210902090000"),
                                              approval("A3", 100000, "20210915090000")});
    if (withFourth) approvals.push_back(approval("A4", 300000, "20210920090000"));
    return cardWithMonth(
        MyCardJson::array({performance(stages({{1, "0원"}, {2, "30만원"}, {3, "70만원"}}),
                                       withFourth ? 3 : 2, approvals)}),
        MyCardJson::array());
}

TEST(StageTimelineTest, ThreeStagesWithoutReachingTheTop) {
    const auto card = threeStageCard(false);
    const auto nodes = TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, 0);
    // Stages are listed top first.
    EXPECT_EQ(titles(nodes), QStringList({"실적 3구간", "실적 2구간", "실적 1구간"}));
    EXPECT_EQ(nodes[0].description, QStringLiteral("70만원 이상"));
    EXPECT_FALSE(nodes[0].isAchieved);
    EXPECT_TRUE(nodes[0].hidesSubTimeline);
    EXPECT_TRUE(nodes[0].children.empty());
    EXPECT_TRUE(nodes[1].isAchieved && nodes[1].isCurrent);
    EXPECT_FALSE(nodes[1].hidesSubTimeline);
    // A2 lifts the total to 350,000 and so opens stage 2, where A3 follows. A1, at 200,000, stays
    // in stage 1.
    EXPECT_EQ(titles(nodes[1].children), QStringList({"가맹점 A3", "가맹점 A2"}));
    EXPECT_TRUE(nodes[2].isAchieved);
    EXPECT_FALSE(nodes[2].isCurrent);
    EXPECT_EQ(titles(nodes[2].children), QStringList({"가맹점 A1"}));
    for (const auto& node : nodes) EXPECT_FALSE(node.isInProgress);

    // The performance's approvals keep the order they were read in, each with the
    // running total in time order (A2, A1, A3 listed; A1, A2, A3 in time).
    const auto& approvals = card->getMonthlyPerformanceModel()->performances[0]->approvals;
    std::vector<qint64> cumulative;
    QStringList order;
    for (const auto& a : approvals) {
        cumulative.push_back(a->cumulativePerfAmt);
        order << a->merchantName;
    }
    // Running totals follow time order but are stored in read order: A2 350,000, A1 200,000, A3
    // 450,000.
    EXPECT_EQ(cumulative, (std::vector<qint64>{350000, 200000, 450000}));
    EXPECT_EQ(order, QStringList({"가맹점 A2", "가맹점 A1", "가맹점 A3"}));

    const auto summarized =
        TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(*card, 0);
    // The summary keeps children only on the current stage.
    EXPECT_TRUE(summarized[0].children.empty());
    EXPECT_EQ(titles(summarized[1].children), QStringList({"가맹점 A3", "가맹점 A2"}));
    EXPECT_TRUE(summarized[2].children.empty());
}

// An approval without a readable time counts last and says it has no time.
TEST(StageTimelineTest, AnApprovalWithoutATimeComesLastAndSaysSo) {
    // "20210931" is not a calendar date, so N1 has no readable time and counts after D1 and D2.
    // Its running total is 50,000 + 200,000 + 100,000 = 350,000.
    const auto card = cardWithMonth(
        MyCardJson::array(
            {performance(stages({{0, "0원"}, {1, "30만원"}}), 1,
                         MyCardJson::array({approval("N1", 100000, "20210931120000"),
                                            approval("D2", 200000, "20210905120000"),
                                            approval("D1", 50000, "20210901120000")}))}),
        MyCardJson::array());
    const auto& approvals = card->getMonthlyPerformanceModel()->performances[0]->approvals;
    std::vector<qint64> cumulative;
    for (const auto& a : approvals) cumulative.push_back(a->cumulativePerfAmt);
    // Read order N1, D2, D1 gives 350,000, 250,000 and 50,000.
    EXPECT_EQ(cumulative, (std::vector<qint64>{350000, 250000, 50000}));

    const auto nodes = TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, 0);
    QStringList dates;
    for (const auto& node : nodes)
        for (const auto& child : node.children) dates << child.title + " " + child.dateText;
    EXPECT_TRUE(dates.contains(QStringLiteral("가맹점 N1 시간 정보 없음")))
        << dates.join('|').toStdString();
    EXPECT_TRUE(dates.contains(QStringLiteral("가맹점 D2 09.05 12:00")))
        << dates.join('|').toStdString();
}

TEST(StageTimelineTest, AllStagesMetAddsTheAchievementNode) {
    const auto card = threeStageCard(true);
    // A4 brings the total to 750,000, at or above the top start of 70만원, so an all-met node is
    // prepended.
    const auto nodes = TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, 0);
    EXPECT_EQ(titles(nodes),
              QStringList({"이번 달 실적 달성", "실적 3구간", "실적 2구간", "실적 1구간"}));
    EXPECT_EQ(nodes[0].description, QStringLiteral("3구간 모두 달성"));
    EXPECT_TRUE(nodes[0].isAchieved && nodes[0].hidesSubTimeline);
    EXPECT_FALSE(nodes[0].isCurrent || nodes[0].isInProgress);
    EXPECT_TRUE(nodes[0].children.empty());
    EXPECT_FALSE(nodes[1].hidesSubTimeline);
    EXPECT_FALSE(nodes[1].isCurrent);
    EXPECT_TRUE(nodes[1].isAchieved);
    EXPECT_EQ(titles(nodes[1].children), QStringList({"가맹점 A4"}));

    const auto summarized =
        TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(*card, 0);
    ASSERT_EQ(summarized.size(), 4u);
    EXPECT_TRUE(summarized[0].children.empty());
    EXPECT_EQ(titles(summarized[1].children), QStringList({"가맹점 A4"}));
    EXPECT_TRUE(summarized[2].children.empty());
    EXPECT_TRUE(summarized[3].children.empty());

    // Building again gives the same timeline.
    EXPECT_EQ(titles(TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, 0)[2].children),
              titles(nodes[2].children));
}

TEST(StageTimelineTest, SummaryKeepsTheNewestThreeOfTheFirstAchievedStage) {
    MyCardJson approvals = MyCardJson::array();
    // Five approvals of 10,000 on Sept 1 to 5 total 50,000, below 30만원, so only stage 0 is
    // reached.
    for (int i = 1; i <= 5; ++i)
        approvals.push_back(
            approval("S" + std::to_string(i), 10000, "2021090" + std::to_string(i) + "100000"));
    const auto card = cardWithMonth(
        MyCardJson::array({performance(stages({{0, "0원"}, {1, "30만원"}}), 0, approvals)}),
        MyCardJson::array());
    const auto nodes = TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(*card, 0);
    // Stage 0 is titled as the stage without benefits.
    EXPECT_EQ(titles(nodes), QStringList({"실적 1구간", "무혜택 실적구간"}));
    EXPECT_EQ(titles(nodes[1].children), QStringList({"가맹점 S5", "가맹점 S4", "가맹점 S3"}));
}

TEST(StageTimelineTest, ExcludedApprovalsShowTheirReason) {
    const auto card = cardWithMonth(
        MyCardJson::array(
            {performance(stages({{0, "0원"}, {1, "30만원"}}), 0,
                         MyCardJson::array({approval("E1", 600000, "20210903100000", 0, "할부"),
                                            approval("E2", 5000, "20210904100000")}))}),
        MyCardJson::array());
    const auto nodes = TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, 0);
    ASSERT_EQ(nodes.size(), 2u);
    ASSERT_EQ(nodes[1].children.size(), 2u);
    const auto& excluded = nodes[1].children[1];
    EXPECT_EQ(excluded.title, QStringLiteral("가맹점 E1"));
    EXPECT_EQ(excluded.noteText, QStringLiteral("실적제외: 할부"));
    EXPECT_FALSE(excluded.isAchieved);
    EXPECT_EQ(nodes[1].children[0].noteText, QString());
    EXPECT_TRUE(nodes[1].children[0].isAchieved);
}

TEST(StageTimelineTest, SingleFreeStage) {
    // A single stage starting at 0원 with no approvals collapses to one node.
    const auto none = cardWithMonth(
        MyCardJson::array({performance(stages({{1, "0원"}}), 1, MyCardJson::array())}),
        MyCardJson::array());
    const auto alone = TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*none, 0);
    EXPECT_EQ(titles(alone), QStringList({"무실적 혜택"}));

    // One approval, even without a time of day, meets the only stage, so the all-met node appears.
    const auto used = cardWithMonth(
        MyCardJson::array({performance(stages({{1, "0원"}}), 1,
                                       MyCardJson::array({approval("F1", 8000, "20210905")}))}),
        MyCardJson::array());
    const auto nodes = TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*used, 0);
    EXPECT_EQ(titles(nodes), QStringList({"이번 달 실적 달성", "실적 1구간"}));
    EXPECT_EQ(nodes[0].description, QStringLiteral("1구간 모두 달성"));
}

// Approvals are 20,000 each, dated Sept 10, 11 and so on. The limit and the overall limit are set
// on the parsed detail instead of through JSON; the overall limit of 20,000 appears as the first
// node's description.
MyCardBenefitDetailPtr detailOf(const char* base, qint64 limit, qint64 sumInt,
                                std::vector<qint64> points) {
    MyCardJson approvals = MyCardJson::array();
    for (std::size_t i = 0; i < points.size(); ++i)
        approvals.push_back(approval("D" + std::to_string(i + 1), 20000,
                                     "2021091" + std::to_string(i) + "100000", -1, "", points[i]));
    auto detail =
        MyCardBenefitDetailModel::fromJson(testing::dom({{"benf_apply_base", base},
                                                         {"benf_pts_sum_int", sumInt},
                                                         {"each_approval_details", approvals}}));
    detail->benfLmtAmtInt = limit;
    detail->globalLmtAmtInt = 20000;
    return detail;
}

// The tested detail is the group's second detail. The first detail is blank apart from its basis,
// so its basis is what differs between the "summed" group and the detail's own basis.
TEST(DetailTimelineTest, CasesOfDetails) {
    const struct {
        const char* name;
        const char* groupBase;  // basis of the group's first detail
        MyCardBenefitDetailPtr detail;
        QStringList titles;
        const char* benefitDescription;
    } cases[] = {
        {"per approval",
         "건별",
         detailOf("건별", 5000, 0, {1000, 0, 500}),
         {"5,000원", "총 1,500원 할인", ""},
         "총 2건"},
        {"limit reached",
         "건별",
         detailOf("건별", 1500, 0, {1000, 500}),
         {"한도 달성: 총 1,500원 할인", ""},
         "총 2건"},
        {"summed",
         "합산",
         detailOf("합산", 5000, 900, {0, 0, 0}),
         {"5,000원", "총 900원 할인", ""},
         "총 3건 합산 혜택"},
        {"summed reaching its limit",
         "합산",
         detailOf("합산", 900, 900, {0}),
         {"900원", "총 900원 할인", ""},
         "총 1건 합산 혜택"},
        {"per approval in a summed group",
         "합산",
         detailOf("건별", 5000, 0, {0, 700}),
         {"5,000원", "총 700원 할인", ""},
         "총 2건"},
        {"nothing at all",
         "건별",
         detailOf("건별", 5000, 0, {}),
         {"5,000원", "받은 혜택이 없어요."},
         ""},
        {"no limit of its own and nothing earned",
         "건별",
         detailOf("건별", 0, 0, {0}),
         {"혜택 무제한", "총 0원 할인", ""},
         "총 0건"},
    };
    for (const auto& c : cases) {
        MyCardBenefitModel group;
        group.benfType = QStringLiteral("할인");
        auto first = std::make_shared<MyCardBenefitDetailModel>();
        first->benfApplyBase = QString::fromUtf8(c.groupBase);
        group.details = {first, c.detail};
        const auto nodes =
            TimelineHelper::buildBenefitDetailTimelineNodeViewModels(group, *c.detail);
        // The builder must not copy the group's benefit type into the detail.
        EXPECT_EQ(c.detail->benfType, QString())
            << c.name << ": the group's detail is left as read";
        EXPECT_EQ(titles(nodes), c.titles) << c.name;
        if (nodes.size() == 3) {
            EXPECT_EQ(nodes[0].description, QStringLiteral("전체 한도 20,000원")) << c.name;
            EXPECT_TRUE(nodes[0].isCurrent && nodes[0].hidesSubTimeline) << c.name;
        }
        const auto& benefit = nodes[nodes.size() - 2];
        // Skipped only for the two-node "nothing at all" case, whose second node has no approval
        // count.
        if (nodes.size() != 2 || c.detail->approvals.size() != 0) {
            EXPECT_EQ(benefit.description, QString::fromUtf8(c.benefitDescription)) << c.name;
        }
    }
}

TEST(DetailTimelineTest, ApprovalsNewestFirstWithPerApprovalNotes) {
    MyCardBenefitModel group;
    group.benfType = QStringLiteral("포인트");
    // D1 to D3 on Sept 10 to 12 with 100, 0 and 300 points.
    auto detail = detailOf("건별", 5000, 0, {100, 0, 300});
    group.details = {detail};
    const auto nodes = TimelineHelper::buildBenefitDetailTimelineNodeViewModels(group, *detail);
    ASSERT_EQ(nodes.size(), 3u);
    const auto& approvals = nodes[2];
    EXPECT_EQ(approvals.title, QString());
    EXPECT_TRUE(approvals.isAchieved);
    EXPECT_FALSE(approvals.hidesSubTimeline || approvals.isCurrent || approvals.isInProgress);
    EXPECT_EQ(titles(approvals.children), QStringList({"가맹점 D3", "가맹점 D2", "가맹점 D1"}));
    EXPECT_EQ(approvals.children[0].noteText, QStringLiteral("300포인트 적립"));
    // D2 earned nothing, so it is not marked achieved.
    EXPECT_FALSE(approvals.children[1].isAchieved);
    EXPECT_TRUE(approvals.children[2].isAchieved);
    EXPECT_TRUE(nodes[1].isInProgress);
}

TEST(DetailBoxTest, SortsDetailsByBenefitAndWritesTheirHeaders) {
    MyCardBenefitModel group;
    group.benfType = QStringLiteral("할인");
    // Sums 500, 3,000 and 1,200 at stages 1, 2 and 3; the description holds the sum so each box
    // can be identified by its header.
    for (const auto& [sum, stage] : {std::pair{500, 1}, std::pair{3000, 2}, std::pair{1200, 3}}) {
        auto detail = detailOf("합산", 5000, sum, {0});
        detail->benfDescSimple = QString::number(sum);
        detail->perfBinIndex = stage;
        group.details.push_back(detail);
    }
    const auto boxes = TimelineHelper::buildBenefitDetailTimelineBoxList(group);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].headerTitle, QStringLiteral("3000"));
    EXPECT_EQ(boxes[1].headerTitle, QStringLiteral("1200"));
    EXPECT_EQ(boxes[2].headerTitle, QStringLiteral("500"));
    // The header names the stage of the detail, here stage 2 of the 3,000 detail.
    EXPECT_EQ(boxes[0].headerLine, QStringLiteral("실적 2구간 혜택 적용중입니다."));
    EXPECT_EQ(boxes[0].headerEmphasized, QStringLiteral("2구간 혜택"));
    EXPECT_FALSE(boxes[0].hasMoreButton || boxes[0].hasFooter);
    EXPECT_EQ(boxes[0].nodes[1].title, QStringLiteral("총 3,000원 할인"));
    // The boxes are sorted; the group keeps the order it was read in.
    EXPECT_EQ(group.details[0]->benfPtsSumInt, 500);
}

TEST(EdgeIndexTest, FirstAndLastItemsAreSpacers) {
    const std::vector<TimelineNodeViewModel> children(3);
    // With three children the valid positions are 0 to 4: the first and the one past the last
    // (size + 1) are spacers.
    const bool expected[] = {true, false, false, false, true};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(TimelineHelper::isEdgeIndex(children, i), expected[i]) << i;
    // For an empty list, index 1 is size + 1 and so still an edge.
    EXPECT_TRUE(TimelineHelper::isEdgeIndex({}, 1));
}

}  // namespace
}  // namespace quendra
