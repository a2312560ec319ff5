// A group or detail without a real limit ("혜택 무제한") never reads "한도 달성".
#include <gtest/gtest.h>

#include "mycard/my_card_test_data.h"
#include "support/json_dom_support.h"
#include "timeline_helper.h"

namespace quendra {
namespace {

using namespace testdata;

// One group of one per-approval detail whose approval earned `earned`.
MyCardBenefitPtr groupOf(qint64 groupLimit, qint64 detailLimit, qint64 earned) {
    // `earned` is both the group's used amount and the approval's last value. The detail limit
    // goes in through the lower-limit list, and the 건별 base makes a per-approval detail.
    return MyCardBenefitModel::fromJson(quendra::testing::dom(MyCardJson{
        {"benf_lmt_desc_simple", "생활"},
        {"benf_lmt_amt_int", groupLimit},
        {"used_benf_lmt_amt_int", earned},
        {"benf_calc_detail_list",
         MyCardJson::array(
             {{{"benf_desc_simple", "편의점"},
               {"benf_apply_base", "건별"},
               {"each_approval_details",
                MyCardJson::array({approval("A", 50000, "20210905120000", -1, "", earned)})}}})},
        {"lower_benf_lmt_result_list", MyCardJson::array({{{"benf_lmt_amt_int", detailLimit}}})}}));
}

// An empty node list gives a null title, so a failed case compares strings instead of calling
// front() on an empty vector.
QString topTitle(const TimelineNodes& nodes) {
    return nodes.empty() ? QString() : nodes.front().title;
}

// A group limit of 1,000,000, above 999,999, counts as unlimited even when fully used, and so does
// a limit of 0. Only the 5,000 limit reached gives the 한도 달성 title, with its amount in 원 할인.
TEST(UnlimitedBenefitTest, GroupTimelineNeverReachesAnUnlimitedLimit) {
    const struct {
        const char* name;
        qint64 limit;
        qint64 used;
        QString top;
    } cases[] = {
        {"limit above 999,999, all of it used", 1000000, 1000000, "혜택 무제한"},
        {"limit 0, nothing used but an approval", 0, 0, "혜택 무제한"},
        {"a real limit reached", 5000, 5000, "한도 달성: 총 5,000원 할인"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = cardWithMonth(
            MyCardJson::array({performance(stages({{1, "0원"}}), 1, MyCardJson::array())}),
            MyCardJson::array({MyCardJson{
                {"benf_lmt_desc_simple", "생활"},
                {"benf_lmt_amt_int", c.limit},
                {"used_benf_lmt_amt_int", c.used},
                {"benf_calc_detail_list",
                 MyCardJson::array({{{"benf_desc_simple", "편의점"},
                                     {"benf_apply_base", "건별"},
                                     {"each_approval_details",
                                      MyCardJson::array({approval("A", 50000, "20210905120000", -1,
                                                                  "", c.used)})}}})}}}),
            "할인");
        const auto nodes = TimelineHelper::buildBenefitTimelineNodeViewModels(*card, 0);
        EXPECT_EQ(topTitle(nodes), c.top);
        int reached = 0;
        // Counting titles that start with 한도 달성 checks that none appears below the top, and none
        // at all for an unlimited group.
        for (const auto& node : nodes)
            reached += node.title.startsWith(QStringLiteral("한도 달성"));
        EXPECT_EQ(reached, c.top.startsWith(QStringLiteral("한도 달성")) ? 1 : 0);
    }
}

// The group limit stays fixed while the detail limit varies. Above 99,999, or at 0, the detail
// reads 혜택 무제한; only 3,000 reached gives 한도 달성.
TEST(UnlimitedBenefitTest, DetailTimelineNeverReachesAnUnlimitedLimit) {
    const struct {
        const char* name;
        qint64 detailLimit;
        qint64 earned;
        QString top;
    } cases[] = {
        {"detail limit above 99,999, all of it earned", 200000, 200000, "혜택 무제한"},
        {"detail limit 0, an approval that earned 0", 0, 0, "혜택 무제한"},
        {"a real detail limit reached", 3000, 3000, "한도 달성: 총 3,000원 할인"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto group = groupOf(10000000, c.detailLimit, c.earned);
        // The type is set directly on the group, since no card sets it here, and it gives the 원 할인
        // unit of the expected title.
        group->benfType = QStringLiteral("할인");
        const auto nodes = TimelineHelper::buildBenefitDetailTimelineNodeViewModels(
            *group, *group->details.front());
        EXPECT_EQ(topTitle(nodes), c.top);
    }
}

}  // namespace
}  // namespace quendra
