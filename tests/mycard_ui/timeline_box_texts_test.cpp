// The texts of the performance and benefit pages, decided without widgets.
#include <gtest/gtest.h>

#include <QSet>

#include "my_card_ui_fixture.h"
#include "mycard/my_card_test_data.h"
#include "support/printers.h"
#include "timeline_box_texts.h"
#include "timeline_helper.h"

namespace quendra {
namespace {

using namespace testdata;
namespace tt = timeline_texts;

}  // namespace

// Defined in quendra itself, outside the anonymous namespace, so gtest finds it by
// argument-dependent lookup. A failed comparison of whole TimelineBoxTexts then prints all six
// fields, with the keywords joined by "; ".
void PrintTo(const TimelineBoxTexts& t, std::ostream* os) {
    *os << "{title " << t.headerTitle.toStdString() << " | line " << t.headerLine.text.toStdString()
        << " [" << t.headerLine.keywords.join(QStringLiteral("; ")).toStdString() << "] | more "
        << t.moreLabel.toStdString() << " | button " << t.footerButton.toStdString() << " | "
        << t.footerTitle.toStdString() << " / " << t.footerSubtitle.toStdString() << "}";
}

namespace {

// Stage 1 needs 0원, stage 2 needs 30만원 and stage 3 needs 70만원; the expected header titles in these
// tests always read 30만원 regardless.
MyCardJson stages123() {
    return stages({{1, "0원"}, {2, "30만원"}, {3, "70만원"}});
}

// Approvals of the given admitted amounts on consecutive days.
MyCardJson approvals(std::initializer_list<qint64> amounts) {
    // Ids run T1, T2, and so on. Each stamp is "2021090", the day and "120000", which keeps the
    // 14-digit form only for up to nine amounts.
    MyCardJson list = MyCardJson::array();
    int day = 1;
    for (qint64 amount : amounts) {
        list.push_back(approval("T" + std::to_string(day), amount,
                                "2021090" + std::to_string(day) + "120000"));
        ++day;
    }
    return list;
}

// Worked cases: at stage 2, 200,000 + 150,000 + 100,000 = 450,000 admitted, and stage 3 needs
// 700,000, so 250,000 is missing and the button reads 2/3. At the top stage the line stops after
// 인정. and the button reads 100%. A single stage with no more button leaves the more label empty.
// With stages numbered from 0, stage 1 needs 300,000: 120,000 is 180,000 short, while 350,000
// shows no shortfall at all. The keyword 무실적 is in every case.
TEST(PerformancePageTextsTest, HeaderFooterAndMoreButtonByStage) {
    const struct {
        const char* name;
        MyCardJson perf;
        bool withMore;
        TimelineBoxTexts expected;
    } cases[] = {
        {"middle stage: money left to the next stage",
         performance(stages123(), 2, approvals({200000, 150000, 100000}), "45만원"),
         true,
         {"전월실적 30만원 이상",
          {"실적 45만원 인정.다음 구간까지 250,000원 부족", {"45만원", "250,000원 부족", "무실적"}},
          "전체보기",
          "실적 2/3 달성",
          "사용 450,000원",
          "실적 45만원"}},
        {"highest stage: the line ends after 인정.",
         performance(stages123(), 3, approvals({800000}), "80만원"),
         true,
         {"전월실적 30만원 이상",
          {"실적 80만원 인정.", {"80만원", "무실적"}},
          "전체보기",
          "실적 100% 달성",
          "사용 800,000원",
          "실적 80만원"}},
        {"no spending required",
         performance(stages({{1, "0원"}}), 1, approvals({}), "무실적 충족"),
         false,
         {"전월실적 30만원 이상",
          {"해당 혜택은 무실적으로 받을 수 있어요.", {"무실적 충족", "무실적"}},
          "",
          "실적 100% 달성",
          "사용 0원",
          "실적 무실적 충족"}},
        // The back-end still reports stage 0 although 350,000 won count: the next
        // stage (30만원) is already passed, and no negative amount is shown.
        {"spending past the next stage leaves nothing",
         performance(stages({{0, "0원"}, {1, "30만원"}, {2, "70만원"}}), 0, approvals({350000}),
                     "35만원"),
         true,
         {"전월실적 30만원 이상",
          {"실적 35만원 인정.", {"35만원", "무실적"}},
          "전체보기",
          "실적 0/2 달성",
          "사용 350,000원",
          "실적 35만원"}},
        {"stages numbered from 0: the next one is perfBinNo + 1",
         performance(stages({{0, "0원"}, {1, "30만원"}, {2, "70만원"}}), 0, approvals({120000}),
                     "12만원"),
         true,
         {"전월실적 30만원 이상",
          {"실적 12만원 인정.다음 구간까지 180,000원 부족", {"12만원", "180,000원 부족", "무실적"}},
          "전체보기",
          "실적 0/2 달성",
          "사용 120,000원",
          "실적 12만원"}},
    };
    // Each card holds one performance and no benefit groups, and page 0 is asked for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = cardWithMonth(MyCardJson::array({c.perf}), MyCardJson::array());
        // The whole struct is compared, so every field counts, and PrintTo shows both sides when
        // they differ.
        EXPECT_EQ(tt::performancePage(*card, 0, c.withMore), c.expected);
    }
}

TEST(PerformancePageTextsTest, EachPageSpeaksOfItsOwnPerformance) {
    // The first performance is short of its next stage; the second is in its highest.
    MyCardJson first =
        performance(stages({{1, "0원"}, {2, "10만원"}}), 1,
                    MyCardJson::array({approval("A", 65200, "20210902120000")}), "65,200원");
    MyCardJson second =
        performance(stages({{1, "0원"}, {2, "5만원"}}), 2,
                    MyCardJson::array({approval("B", 70000, "20210903120000")}), "7만원");
    const auto card = cardWithMonth(MyCardJson::array({first, second}), MyCardJson::array());
    // First: stage 2 needs 100,000, so 65,200 is 34,800 short and the button reads 1/2. Second: it
    // is already at its highest stage, so the button reads 100%. The footer title sums the month:
    // 65,200 + 70,000 = 135,200.
    const auto page0 = tt::performancePage(*card, 0, true);
    const auto page1 = tt::performancePage(*card, 1, true);
    EXPECT_EQ(page0.headerLine.text,
              QStringLiteral("실적 65,200원 인정.다음 구간까지 34,800원 부족"));
    EXPECT_EQ(page0.footerButton, QStringLiteral("실적 1/2 달성"));
    EXPECT_EQ(page1.headerLine.text, QStringLiteral("실적 7만원 인정."));
    EXPECT_EQ(page1.footerButton, QStringLiteral("실적 100% 달성"));
    // Spending is the month's, counted once.
    EXPECT_EQ(page1.footerTitle, QStringLiteral("사용 135,200원"));

    // And the other way round: page 1 short of its next stage, page 0 at the top.
    MyCardJson top = performance(stages({{1, "0원"}}), 1, MyCardJson::array(), "0원");
    const auto other = cardWithMonth(MyCardJson::array({top, first}), MyCardJson::array());
    EXPECT_EQ(tt::performancePage(*other, 0, true).headerLine.text,
              QStringLiteral("실적 0원 인정."));
    EXPECT_EQ(tt::performancePage(*other, 1, true).headerLine.text,
              QStringLiteral("실적 65,200원 인정.다음 구간까지 34,800원 부족"));
}

// An index past the month's performances or benefit groups throws std::out_of_range instead of
// giving empty texts.
TEST(PerformancePageTextsTest, AMissingPageIsAnError) {
    const auto card = cardWithMonth(MyCardJson::array(), MyCardJson::array());
    EXPECT_THROW(tt::performancePage(*card, 0, true), std::out_of_range);
    EXPECT_THROW(tt::benefitPage(*card, 0), std::out_of_range);
}

// A group of one detail whose approvals earned the given points.
MyCardJson group(const std::string& title, qint64 limit, qint64 used, const std::string& base,
                 qint64 perfBinIndex) {
    // One group with a single detail whose one approval of 10,000 also carries `used`. The apply
    // base picks the more label, and perf_bin_index picks the stage named in the header.
    return MyCardJson{
        {"benf_lmt_desc_simple", title},
        {"benf_lmt_amt_int", limit},
        {"used_benf_lmt_amt_int", used},
        {"benf_calc_detail_list",
         MyCardJson::array(
             {{{"benf_desc_simple", "편의점"},
               {"benf_apply_base", base},
               {"perf_bin_index", perfBinIndex},
               {"each_approval_details",
                MyCardJson::array({approval("G", 10000, "20210905120000", -1, "", used)})}}})}};
}

// Worked cases: 3,333 used of a 10,000 limit gives a 33% rate. A limit of 0 reads 혜택 무제한. 0 used
// gives 0% and the no-benefit sentence. The type string picks the unit: 포인트 gives 포인트 적립, 할인 gives
// 원 할인. A 합산 base gives the 합산 more label.
TEST(BenefitPageTextsTest, HeaderMoreButtonAndFooterByGroup) {
    const struct {
        const char* name;
        MyCardJson group;
        const char* type;
        TimelineBoxTexts expected;
    } cases[] = {
        {"granted per approval, with a limit",
         group("<b>생활</b> 할인", 10000, 3333, "건별", 2),
         "포인트",
         {"<b>생활</b> 할인",
          {"실적 2구간 혜택 적용 중입니다.", {"2구간 혜택"}},
          "혜택 건별 보기",
          "혜택률 33%",
          "총 3,333포인트 적립",
          "사용금액 10,000원"}},
        {"granted on a sum, unlimited",
         group("주유", 0, 500, "합산", 1),
         "할인",
         {"주유",
          {"실적 1구간 혜택 적용 중입니다.", {"1구간 혜택"}},
          "합산 내역 보기",
          "혜택 무제한",
          "총 500원 할인",
          "사용금액 10,000원"}},
        {"nothing received",
         group("통신", 5000, 0, "건별", 0),
         "마일리지",
         {"통신",
          {"실적 0구간 혜택 적용 중입니다.", {"0구간 혜택"}},
          "혜택 건별 보기",
          "혜택률 0%",
          "받은 혜택이 없어요.",
          "사용금액 10,000원"}},
    };
    // The performance is always at stage 1, yet the header names the group's own perf_bin_index
    // stage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto card =
            cardWithMonth(MyCardJson::array({performance(stages123(), 1, approvals({10000}))}),
                          MyCardJson::array({c.group}), c.type);
        EXPECT_EQ(tt::benefitPage(*card, 0), c.expected);
    }
}

// A month whose benefits were granted at different stages: each benefit's page
// names the stage its own detail list names, not the month's highest.
TEST(BenefitPageTextsTest, StageIsTheOneTheBenefitsDetailsWereGrantedAt) {
    // A sample backend document supplies a month whose groups were granted at different stages.
    auto card = MyCardModel::convenient("SS_00554_00");
    card->updateDetailInfo(testing::sampleBackendDocument(QStringLiteral("SS_00554_00")));
    card->year = QStringLiteral("2026");
    card->month = QStringLiteral("9");
    const auto monthly = card->getMonthlyBenefitModel();
    ASSERT_TRUE(monthly);
    // At least two groups are needed before the stages can differ.
    ASSERT_GE(monthly->benefits.size(), 2u);
    QSet<QString> stagesSeen;
    for (std::size_t i = 0; i < monthly->benefits.size(); ++i) {
        const MyCardBenefitModel& group = *monthly->benefits[i];
        SCOPED_TRACE(group.benfLmtDescSimple.toStdString());
        const TimelineBoxTexts page = tt::benefitPage(*card, i);
        // A benefit page header emphasises exactly one keyword, its stage, and every detail box of
        // the group must emphasise the same one.
        ASSERT_EQ(page.headerLine.keywords.size(), 1);
        for (const TimelineBoxData& box : TimelineHelper::buildBenefitDetailTimelineBoxList(group))
            EXPECT_EQ(box.headerEmphasized, page.headerLine.keywords[0]);
        stagesSeen << page.headerLine.keywords[0];
    }
    // The month mixes stages, so a month-wide stage could not be right for all.
    EXPECT_GE(stagesSeen.size(), 2);
}

// The month label is built from the card's year and month. The total carries thousands separators,
// and after switching to month 12, which has no data, it drops to 0원, so the total is for the
// selected month only.
TEST(DetailScreenTextsTest, MonthLabelAndSpendingTotal) {
    const auto card =
        cardWithMonth(MyCardJson::array({performance(stages123(), 1, approvals({1234567}))}),
                      MyCardJson::array());
    EXPECT_EQ(tt::monthLabel(*card), QStringLiteral("2021년 9월"));
    EXPECT_EQ(tt::approvalTotal(*card), QStringLiteral("총 1,234,567원 사용"));
    card->month = QStringLiteral("12");
    EXPECT_EQ(tt::monthLabel(*card), QStringLiteral("2021년 12월"));
    EXPECT_EQ(tt::approvalTotal(*card), QStringLiteral("총 0원 사용"));
}

}  // namespace
}  // namespace quendra
