/*
 * Tests how MyCardModel and its parts read JSON documents built with the testdata builders, with
 * testing::dom turning them into the parsed form the models take. List elements must have exact
 * types for the members the model uses, and only loosely typed members may vary. Detail documents
 * give a card its months: a month counts only when it has both a performance record and a benefit
 * record. Benefit records of the same month merge, approvals are counted once per id, and reading
 * the same document again changes nothing. Money sums go through AmountSum, which throws instead
 * of wrapping, and months or amounts outside a plausible window end the reading with an error that
 * names the member.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "common_utils.h"
#include "my_card_model.h"
#include "my_card_test_data.h"
#include "plausible_values.h"
#include "support/json_dom_support.h"

namespace quendra {
namespace {

using namespace testdata;

// A valid list element; each case below changes one member of a fresh copy.
MyCardJson listElement() {
    return MyCardJson::parse(R"({
        "card_id": "2001", "card_name": "카드", "card_num": "5310-****-****-1234",
        "card_seq": 1, "org_code": "0301", "card_member": "1", "card_type": "01",
        "is_trans_payable": "1", "is_cash_card": "0", "linked_bank_code": "023"})");
}

TEST(MyCardModelListTest, ReadsAListElement) {
    const auto card = MyCardModel::fromJson(testing::dom(listElement()));
    EXPECT_EQ(card->cardId, QStringLiteral("2001"));
    EXPECT_EQ(card->cardName, QStringLiteral("카드"));
    EXPECT_EQ(card->cardNum, QStringLiteral("5310-****-****-1234"));
    // The element carries no month, yet the card starts at year 2021, month 9.
    EXPECT_EQ(card->year, QStringLiteral("2021"));
    EXPECT_EQ(card->month, QStringLiteral("9"));
    EXPECT_FALSE(card->isLoadingDetailInfo);
    EXPECT_FALSE(card->isDetailInfoLoaded);
    EXPECT_TRUE(card->monthlyPerformances.empty());
}

TEST(MyCardModelListTest, StrictMembersMakeTheElementUnreadable) {
    const struct {
        const char* key;
        // A null value removes the member, so both "missing" and "wrong type" cases fit one table.
        MyCardJson value;  // null here means: remove the member
    } cases[] = {
        {"card_seq", nullptr}, {"card_seq", "1"},        {"card_member", "A"},
        {"card_member", 1},    {"card_member", ""},      {"card_id", nullptr},
        {"card_id", 2001},     {"card_name", nullptr},   {"card_num", false},
        {"org_code", nullptr}, {"linked_bank_code", 23}, {"card_seq", 1.5},
    };
    // Every case must throw MyCardFormatError. For example, card_seq as the string "1" or the
    // fraction 1.5 fails, and so does an empty card_member.
    for (const auto& c : cases) {
        auto json = listElement();
        if (c.value.is_null()) {
            json.erase(c.key);
        } else {
            json[c.key] = c.value;
        }
        EXPECT_THROW(MyCardModel::fromJson(testing::dom(json)), MyCardFormatError)
            << c.key << " " << c.value;
    }
    // Compared-only members are lenient.
    auto lenient = listElement();
    // card_type as a number and a missing is_cash_card both still read.
    lenient["card_type"] = 1;
    lenient.erase("is_cash_card");
    EXPECT_NO_THROW(MyCardModel::fromJson(testing::dom(lenient)));
    // A JSON array in place of an object is also a format error, not an empty card.
    EXPECT_THROW(MyCardModel::fromJson(testing::dom(MyCardJson::array())), MyCardFormatError);
}

TEST(MyCardModelDetailTest, SelectsTheNewestMonthWithBothRecords) {
    auto card = MyCardModel::convenient("c");
    const auto perf = [](const char* key) {
        return monthlyPerformance(
            key, MyCardJson::array({performance(stages({{0, "0원"}}), 0, MyCardJson::array())}));
    };
    // Performance months are July, August and September; benefit months are September, August and
    // October. Only September and August have both, so yearMonthKeys is those two, newest first,
    // and the card selects September.
    card->updateDetailInfo(testing::dom(detailResponse(
        MyCardJson::array({perf("202107"), perf("202108"), perf("202109")}),
        MyCardJson::array({monthlyBenefit("202109", "할인", 1), monthlyBenefit("202108", "할인", 2),
                           monthlyBenefit("202110", "할인", 3)}))));
    EXPECT_EQ(card->yearMonthKeys, QStringList({"202109", "202108"}));
    EXPECT_EQ(card->year, QStringLiteral("2021"));
    EXPECT_EQ(card->month, QStringLiteral("9"));
    EXPECT_TRUE(card->hasValidData());
    // July has only a performance record, so data is not valid, even though the performance model
    // is found.
    card->month = QStringLiteral("7");
    EXPECT_FALSE(card->hasValidData());
    EXPECT_TRUE(card->getMonthlyPerformanceModel());
    EXPECT_FALSE(card->getMonthlyBenefitModel());
    // October has only a benefit record. With no performance model, the stage number is 0, the
    // sums format as "0" and the money left is an empty string.
    card->month = QStringLiteral("10");
    EXPECT_FALSE(card->getMonthlyPerformanceModel());
    EXPECT_TRUE(card->getMonthlyBenefitModel());
    EXPECT_EQ(card->getPerformanceStageNo(), 0);
    EXPECT_TRUE(card->getBenefitStages().empty());
    EXPECT_FALSE(card->inLastPerformanceStage());
    EXPECT_EQ(card->getFormattedAdmittedPerformanceMoneyAmount(), QStringLiteral("0"));
    EXPECT_EQ(card->getFormattedApprovalMoneyAmount(), QStringLiteral("0"));
    EXPECT_EQ(card->getFormattedMoneyLeftToMeetNextStage(), QString());
}

TEST(MyCardModelDetailTest, MonthWithoutBothRecordsIsAnErrorAndKeepsTheMonth) {
    auto card = MyCardModel::convenient("c");
    card->year = QStringLiteral("2022");
    // The performance month and the benefit month differ, so no month has both. Reading throws,
    // yet the year set above stays 2022.
    EXPECT_THROW(card->updateDetailInfo(testing::dom(detailResponse(
                     MyCardJson::array({monthlyPerformance("202109", MyCardJson::array())}),
                     MyCardJson::array({monthlyBenefit("202108", "할인", 1)})))),
                 MyCardFormatError);
    EXPECT_EQ(card->year, QStringLiteral("2022"));
    // Months read before the error are kept rather than rolled back.
    EXPECT_EQ(card->monthlyPerformances.size(), 1u);  // what was read stays
    EXPECT_THROW(card->updateDetailInfo(testing::dom(MyCardJson::object())), MyCardFormatError);
    // Non-array paths count as empty; non-object elements end the reading.
    EXPECT_THROW(card->updateDetailInfo(SharedJson::parse(R"({"result": "x"})")),
                 MyCardFormatError);
    EXPECT_THROW(card->updateDetailInfo(SharedJson::parse(
                     R"({"result": {"perf_result": {"monthly_perf_calc_result_list": [1]}}})")),
                 MyCardFormatError);
}

TEST(MyCardModelDetailTest, MergesBenefitRecordsOfTheSameMonth) {
    auto card = MyCardModel::convenient("c");
    const auto group = [](const char* title, int used) {
        return MyCardJson::array(
            {MyCardJson{{"benf_lmt_desc_simple", title}, {"used_benf_lmt_amt_int", used}}});
    };
    // Two benefit records share one month. discountSum takes 5000 from the first record, pointSum
    // takes 300 from the second, and both groups land in benefits, in document order.
    card->updateDetailInfo(testing::dom(detailResponse(
        MyCardJson::array({monthlyPerformance("202109", MyCardJson::array())}),
        MyCardJson::array({monthlyBenefit("202109", "할인", 5000, group("D", 10)),
                           monthlyBenefit("202109", "포인트", 300, group("P", 999))}))));
    const auto benefit = card->getMonthlyBenefitModel();
    ASSERT_TRUE(benefit);
    EXPECT_EQ(benefit->discountSum, 5000);
    EXPECT_EQ(benefit->pointSum, 300);
    ASSERT_EQ(benefit->benefits.size(), 2u);
    EXPECT_EQ(benefit->benefits[0]->benfLmtDescSimple, QStringLiteral("D"));
    EXPECT_EQ(benefit->formattedTotalBenefit(), QStringLiteral("5,000원 할인, 300P 적립"));
}

// Reading a document a second time must not add benefits, months or approvals on top of the first
// read.
TEST(MyCardModelDetailTest, ReadingTheSameDocumentTwiceGivesTheSameCard) {
    const auto group = [](const char* title, int used) {
        return MyCardJson::array(
            {MyCardJson{{"benf_lmt_desc_simple", title}, {"used_benf_lmt_amt_int", used}}});
    };
    const MyCardJson document = detailResponse(
        MyCardJson::array({monthlyPerformance(
            "202109", MyCardJson::array({performance(
                          stages({{0, "0원"}}), 0,
                          MyCardJson::array({approval("T1", 1000, "20210901100000")}))}))}),
        MyCardJson::array({monthlyBenefit("202109", "할인", 5000, group("D", 10)),
                           monthlyBenefit("202109", "포인트", 300, group("P", 20))}));
    const auto once = MyCardModel::convenient("c");
    once->updateDetailInfo(testing::dom(document));
    const auto twice = MyCardModel::convenient("c");
    twice->updateDetailInfo(testing::dom(document));
    // The second read replaces the first, so the counts and formatted texts match a single read.
    twice->updateDetailInfo(testing::dom(document));
    const auto benefitOnce = once->getMonthlyBenefitModel();
    const auto benefitTwice = twice->getMonthlyBenefitModel();
    ASSERT_TRUE(benefitOnce && benefitTwice);
    EXPECT_EQ(benefitTwice->benefits.size(), benefitOnce->benefits.size());
    EXPECT_EQ(benefitTwice->formattedTotalBenefit(), benefitOnce->formattedTotalBenefit());
    EXPECT_EQ(twice->getFormattedApprovalMoneyAmount(), once->getFormattedApprovalMoneyAmount());
    EXPECT_EQ(twice->yearMonthKeys, once->yearMonthKeys);
    EXPECT_EQ(twice->monthlyPerformances.size(), 1u);
}

TEST(MyCardModelDetailTest, SharedIdsCountOnceApprovalsWithoutIdEachCount) {
    // T2 passes 0 as the fourth argument, which keeps it out of the admitted sum. The two empty
    // ids stand for two separate purchases.
    const auto approvals = MyCardJson::array(
        {approval("T1", 10000, "20210901100000"), approval("T2", 20000, "20210902100000", 0),
         approval("", 1000, "20210903100000"), approval("", 2000, "20210904100000")});
    // The second performance repeats T1 and adds T3, so ids T1, T2 and T3 give three entries.
    const auto card = cardWithMonth(
        MyCardJson::array({performance(stages({{0, "0원"}}), 0, approvals),
                           performance(stages({{1, "0원"}}), 1,
                                       MyCardJson::array({approval("T1", 10000, "20210901100000"),
                                                          approval("T3", 5000, "20210905")}))}),
        MyCardJson::array());
    const auto monthly = card->getMonthlyPerformanceModel();
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->performances.size(), 2u);
    EXPECT_EQ(monthly->approvalsByTranId.size(), 3u);  // T1, T2, T3
    // Two purchases without an id are two purchases, not one.
    EXPECT_EQ(monthly->countedApprovals.size(), 5u);
    // Spent: 10,000 + 20,000 + 1,000 + 2,000 + 5,000 = 38,000, with T1 counted once. Admitted: the
    // same amounts without T2, which is 18,000.
    EXPECT_EQ(monthly->approvedAmtSum, 10000 + 20000 + 1000 + 2000 + 5000);
    EXPECT_EQ(monthly->perfIncludedAmtSum, 10000 + 1000 + 2000 + 5000);
    EXPECT_EQ(card->getFormattedApprovalMoneyAmount(), QStringLiteral("38,000"));
    EXPECT_EQ(card->getFormattedAdmittedPerformanceMoneyAmount(), QStringLiteral("18,000"));
    // The month compares equal to the same month read with no performances, so equality does not
    // depend on the approvals.
    EXPECT_EQ(*monthly, *MyCardMonthlyPerformanceModel::fromJson(
                            testing::dom(monthlyPerformance("202109", MyCardJson::array()))));
}

// One stage scenario: bins are number and start-text pairs, perfBinNo is the current stage,
// admitted is the single approval amount, left is the expected text and inLast tells whether the
// current stage is the last.
struct NextStageCase {
    std::vector<std::pair<int, const char*>> bins;
    int perfBinNo;
    qint64 admitted;
    const char* left;
    bool inLast;
};

// Lets gtest print a failing case briefly instead of dumping its bytes.
void PrintTo(const NextStageCase& c, std::ostream* out) {
    *out << "first bin " << c.bins.front().first << ", perfBinNo " << c.perfBinNo << ", admitted "
         << c.admitted;
}

class MoneyLeftTest : public ::testing::TestWithParam<NextStageCase> {};

TEST_P(MoneyLeftTest, PicksTheNextStageForBothNumberings) {
    const auto& c = GetParam();
    // Each pair becomes one perf_bins element with bin_no and bin_start_amt.
    MyCardJson bins = MyCardJson::array();
    for (std::size_t i = 0; i < c.bins.size(); ++i)
        bins.push_back({{"bin_no", c.bins[i].first}, {"bin_start_amt", c.bins[i].second}});
    const auto card = cardWithMonth(
        MyCardJson::array({performance(
            bins, c.perfBinNo, MyCardJson::array({approval("T", c.admitted, "20210901100000")}))}),
        MyCardJson::array());
    EXPECT_EQ(card->getPerformanceStageNo(), c.perfBinNo);
    EXPECT_EQ(card->inLastPerformanceStage(), c.inLast);
    EXPECT_EQ(card->getFormattedMoneyLeftToMeetNextStage(), QString::fromUtf8(c.left));
}

// Worked example for bins numbered from 1, at stage 2 with 450,000 admitted: the next stage is at
// position 2, which is the third bin at 70만원 (700,000), so 700,000 − 450,000 = 250,000 is shown.
INSTANTIATE_TEST_SUITE_P(
    Stages, MoneyLeftTest,
    ::testing::Values(
        // Numbered from 0: the next stage is at perfBinNo + 1.
        NextStageCase{{{0, "0원"}, {1, "30만원"}, {2, "70만원"}}, 0, 120000, "180,000", false},
        NextStageCase{{{0, "0원"}, {1, "30만원"}, {2, "70만원"}}, 1, 350000, "350,000", false},
        NextStageCase{{{0, "0원"}, {1, "30만원"}, {2, "70만원"}}, 2, 800000, "", true},
        // Numbered from 1: the next stage is at position perfBinNo.
        NextStageCase{{{1, "0원"}, {2, "30만원"}, {3, "70만원"}}, 1, 120000, "180,000", false},
        NextStageCase{{{1, "0원"}, {2, "30만원"}, {3, "70만원"}}, 2, 450000, "250,000", false},
        NextStageCase{{{1, "0원"}, {2, "30만원"}, {3, "70만원"}}, 3, 750000, "", true},
        // Admitted spending beyond the next stage's start shows a negative amount.
        NextStageCase{{{0, "0원"}, {1, "30만원"}, {2, "70만원"}}, 0, 400000, "-100,000", false},
        // Inconsistent data: a stage beyond the list shows nothing.
        NextStageCase{{{1, "0원"}, {2, "30만원"}}, 5, 10, "", false}));

// The month "9월" is not all digits, so no key is formed: nothing is selected and no data is valid.
TEST(MyCardModelDetailTest, ASelectedMonthThatIsNotNumbersHasNoData) {
    const auto card = cardWithMonth(MyCardJson::array(), MyCardJson::array());
    card->month = QStringLiteral("9월");
    EXPECT_FALSE(card->getSelectedYearMonthKey());
    EXPECT_EQ(card->getMonthlyPerformanceModel(), nullptr);
    EXPECT_EQ(card->getMonthlyBenefitModel(), nullptr);
    EXPECT_FALSE(card->hasValidData());
    card->month = QStringLiteral("9");
    // An empty year also gives no valid data, and the money left is an empty string.
    card->year = QStringLiteral("");
    EXPECT_FALSE(card->hasValidData());
    EXPECT_EQ(card->getFormattedMoneyLeftToMeetNextStage(), QString());
}

TEST(MyCardPerformanceModelTest, ReadsStagesAndSumTexts) {
    const auto read = [](const MyCardJson& json) {
        return MyCardPerformanceModel::fromJson(testing::dom(json));
    };
    // The bins "0원", "30만원" and "1,000만원" read as 0, 300,000 and 10,000,000. Each stage's
    // nextStartAmount is the following stage's start; the last stage gets 9999999999 and isLast.
    auto json = performance(stages({{0, "0원"}, {1, "30만원"}, {2, "1,000만원"}}), 1,
                            MyCardJson::array(), "무실적 충족");
    auto perf = read(json);
    // With this sum text, requiresPerformance is false.
    EXPECT_FALSE(perf->requiresPerformance);
    ASSERT_EQ(perf->stages.size(), 3u);
    EXPECT_EQ(perf->stages[1]->startAmount, 300000);
    EXPECT_EQ(perf->stages[1]->nextStartAmount, 10000000);
    EXPECT_FALSE(perf->stages[1]->isLast);
    EXPECT_TRUE(perf->stages[2]->isLast);
    EXPECT_EQ(perf->stages[2]->nextStartAmount, 9999999999);
    EXPECT_EQ(perf->stages[2]->binStartAmt, QStringLiteral("1,000만원"));

    // With perf_sum_amt removed, the text defaults to "0원" and requiresPerformance becomes true.
    json.erase("perf_sum_amt");
    perf = read(json);
    EXPECT_EQ(perf->perfSumAmt, QStringLiteral("0원"));
    EXPECT_TRUE(perf->requiresPerformance);

    // A null bin_no reads as 0 and a null description reads as an empty QString, so nulls are
    // tolerated where wrong types are not.
    json["perf_bins"] = MyCardJson::array({{{"bin_no", nullptr}, {"bin_start_amt", "0원"}}});
    json["rep_benf_desc_simple"] = nullptr;
    perf = read(json);
    EXPECT_EQ(perf->stages[0]->binNo, 0);
    EXPECT_EQ(perf->repBenfDescSimple, QString());
}

TEST(MyCardPerformanceModelTest, MalformedPerformancesEndTheReading) {
    const auto base = performance(stages({{0, "0원"}}), 0, MyCardJson::array());
    const struct {
        const char* key;
        MyCardJson value;
    } cases[] = {
        {"perf_bins", MyCardJson::array()},
        {"perf_bins", "none"},
        {"perf_bins", MyCardJson::array({{{"bin_no", "1"}}})},
        {"perf_bins", MyCardJson::array({{{"bin_start_amt", "1억원"}}})},
        {"perf_bins", MyCardJson::array({{{"next_bin_start_amt", "무제한"}}})},
        {"perf_bins", MyCardJson::array({7})},
        {"rep_benf_desc_simple", 5},
        {"perf_benf_period_desc", MyCardJson::array()},
        {"perf_sum_period", "2021/09/01 ~ 2021/09/30"},
        {"perf_sum_period", "2021.09.01 ~ 2021.13.30"},
        {"card_approval_details", MyCardJson::array({"x"})},
    };
    // Each case puts one bad value into a copy of a valid performance: an empty or non-array bin
    // list, bins with a wrong or unreadable member, a non-object bin, a wrong-typed text, a
    // slash-separated or impossible date period, or a non-object approval.
    for (const auto& c : cases) {
        auto json = base;
        json[c.key] = c.value;
        EXPECT_THROW(MyCardPerformanceModel::fromJson(testing::dom(json)), MyCardFormatError)
            << c.key << " " << c.value;
    }
    // A month record needs perf_yyyymm as a string; an empty object or the number 202109 fails.
    EXPECT_THROW(MyCardMonthlyPerformanceModel::fromJson(testing::dom(MyCardJson::object())),
                 MyCardFormatError);
    EXPECT_THROW(MyCardMonthlyPerformanceModel::fromJson(testing::dom({{"perf_yyyymm", 202109}})),
                 MyCardFormatError);
}

TEST(MyCardPerformanceModelTest, ReadsThePeriodDates) {
    MyCardPerformanceModel perf;
    perf.updateStartDateEndDateFromPeriodString("2021.09.01 ~ 2021.09.30");
    EXPECT_EQ(perf.startDate, QDate(2021, 9, 1));
    EXPECT_EQ(perf.endDate, QDate(2021, 9, 30));
    // Spaces are allowed around "~" and after the dots.
    perf.updateStartDateEndDateFromPeriodString("2021.08.01~2021. 08. 31");
    EXPECT_EQ(perf.startDate, QDate(2021, 8, 1));
    EXPECT_EQ(perf.endDate, QDate(2021, 8, 31));
    // Texts without a dotted start and end pair around "~" leave both dates as they were.
    for (const char* unchanged : {"2021.09.01", "", "기간 없음"}) {
        perf.updateStartDateEndDateFromPeriodString(unchanged);
        EXPECT_EQ(perf.startDate, QDate(2021, 8, 1)) << unchanged;
    }
    // Slash-separated dates throw, and the earlier dates survive.
    EXPECT_THROW(perf.updateStartDateEndDateFromPeriodString("2021/09/01 ~ 2021/09/30"),
                 MyCardFormatError);
    EXPECT_EQ(perf.startDate, QDate(2021, 8, 1));
    // A period given as a number is not parsed, so the start date stays at today.
    const auto fresh = MyCardPerformanceModel::fromJson(
        testing::dom({{"perf_bins", stages({{0, "0원"}})}, {"perf_sum_period", 20210901}}));
    EXPECT_EQ(fresh->startDate, QDate::currentDate());
}

}  // namespace
}  // namespace quendra

namespace quendra {
namespace {

using namespace testdata;

// Two of these already exceed the qint64 maximum, 2^63 − 1, so adding them overflows.
constexpr qint64 kHuge = qint64(1) << 62;
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The approvals' amounts (each id unique) in one performance of 2021-09.
MyCardJson approvalsOf(std::initializer_list<qint64> amounts, bool asIncluded) {
    MyCardJson list = MyCardJson::array();
    int n = 0;
    for (const qint64 amount : amounts) {
        const std::string id = "T" + std::to_string(++n);
        list.push_back(asIncluded ? approval(id, 0, "20210901100000", amount)
                                  : approval(id, amount, "20210901100000", 0));
    }
    return list;
}

// Points per approval in per-approval details, one detail per list.
MyCardJson groupOf(std::initializer_list<std::initializer_list<qint64>> details) {
    MyCardJson list = MyCardJson::array();
    int n = 0;
    for (const auto& points : details) {
        MyCardJson approvals = MyCardJson::array();
        for (const qint64 value : points)
            approvals.push_back(
                approval("P" + std::to_string(++n), 0, "20210901100000", 0, "", value));
        list.push_back({{"benf_apply_base", "건별"}, {"each_approval_details", approvals}});
    }
    return MyCardJson::array({{{"benf_calc_detail_list", list}}});
}

// Each case either reads cleanly (a null key) or must throw MyCardFormatError whose text names the
// member whose sum or value is out of range.
TEST(MyCardModelSumsTest, ASumLeavingTheRangeEndsTheReading) {
    const struct {
        const char* name;
        MyCardJson approvals;
        MyCardJson groups;
        const char* overflowingKey;  // nullptr: the document reads
    } cases[] = {
        {"spent_near_2_62", approvalsOf({kHuge, kHuge}, false), MyCardJson::array(),
         "approved_amt"},
        {"admitted_near_2_62", approvalsOf({kHuge, kHuge, 7}, true), MyCardJson::array(),
         "perf_included_amt"},
        // The total fits, but adding in date order would pass 2^63 on the way.
        {"mixed_signs", approvalsOf({kHuge, kHuge, -kHuge}, false), MyCardJson::array(),
         "approved_amt"},
        {"below_the_range", approvalsOf({kMin, -1}, false), MyCardJson::array(), "approved_amt"},
        {"points_of_one_detail", approvalsOf({1}, false), groupOf({{kHuge, kHuge}}),
         "benf_pts_int"},
        {"points_across_details", approvalsOf({1}, false), groupOf({{kHuge}, {kHuge}}),
         "benf_pts_int"},
        // No single amount of a card comes near the range: such values are unreadable.
        {"up_to_the_largest", approvalsOf({kMax - 5, 5}, false), groupOf({{kMax - 1}, {1}}),
         "approved_amt"},
        {"down_to_the_smallest", approvalsOf({kMin + 1, -1}, false), MyCardJson::array(),
         "approved_amt"},
        {"points_beyond_plausible", approvalsOf({1}, false), groupOf({{kMaxPlausibleAmount + 1}}),
         "benf_pts_int"},
        {"spent_below_plausible", approvalsOf({-kMaxPlausibleAmount - 1}, false),
         MyCardJson::array(), "approved_amt"},
        {"the_largest_plausible", approvalsOf({kMaxPlausibleAmount, -kMaxPlausibleAmount}, false),
         groupOf({{kMaxPlausibleAmount}, {kMaxPlausibleAmount}}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = MyCardModel::convenient("card");
        const auto document = detailResponse(
            MyCardJson::array({monthlyPerformance(
                "202109", MyCardJson::array({performance(stages({{0, "0원"}}), 0, c.approvals)}))}),
            MyCardJson::array({monthlyBenefit("202109", "포인트", 0, c.groups)}));
        // Cases with no expected key must read without throwing.
        if (!c.overflowingKey) {
            EXPECT_NO_THROW(card->updateDetailInfo(testing::dom(document)));
            continue;
        }
        // Reading must throw. If it does not, the sum that slipped through is printed.
        try {
            card->updateDetailInfo(testing::dom(document));
            ADD_FAILURE() << "read without an error: "
                          << card->getFormattedApprovalMoneyAmount().toStdString();
        } catch (const MyCardFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.overflowingKey), std::string::npos)
                << error.what();
        }
    }
}

TEST(MyCardModelSumsTest, TheLargestPlausibleAmountsAreShownExactly) {
    const auto card = cardWithMonth(
        MyCardJson::array(
            {performance(stages({{0, "0원"}}), 0,
                         approvalsOf({kMaxPlausibleAmount, kMaxPlausibleAmount}, false))}),
        MyCardJson::array());
    // Two of the largest plausible amounts show as 2,000,000,000,000, so each one is
    // 1,000,000,000,000 and the sum is formatted exactly.
    EXPECT_EQ(card->getFormattedApprovalMoneyAmount(), QStringLiteral("2,000,000,000,000"));
}

TEST(MyCardModelSumsTest, AnAmountSumNeverWraps) {
    // Reaching exactly kMax is allowed; one more throws rather than wrapping to a negative. The
    // lower bound acts the same way at kMin.
    AmountSum up("approved_amt");
    up += kMax - 5;
    up += 5;
    EXPECT_EQ(up.value(), kMax);
    EXPECT_THROW(up += 1, MyCardFormatError);
    AmountSum down("approved_amt");
    down += kMin + 1;
    down += -1;
    EXPECT_EQ(down.value(), kMin);
    EXPECT_THROW(down += -1, MyCardFormatError);
}

// Months before 2000 or after next month, and amounts no card reaches, make
// the document unreadable like a wrong type does, naming the member.
TEST(MyCardModelPlausibleTest, ImplausibleMonthsAndAmountsEndTheReading) {
    // The window is measured from the local date, so the cases use keys relative to today rather
    // than fixed ones.
    const QDate today = localToday();
    const auto key = [](const QDate& date) { return date.toString("yyyyMM").toStdString(); };
    const std::string nextMonth = key(today.addMonths(1));
    const std::string later = key(today.addMonths(3));
    const struct {
        const char* what;
        std::string performanceMonth;
        std::string benefitMonth;
        MyCardJson stageList;
        const char* member;  // nullptr: the document reads
    } cases[] = {
        {"next month", nextMonth, nextMonth, stages({{0, "0원"}}), nullptr},
        {"January 2000", "200001", "200001", stages({{0, "0원"}}), nullptr},
        {"9999-12", "999912", "202109", stages({{0, "0원"}}), "perf_yyyymm"},
        {"three months ahead", "202109", later, stages({{0, "0원"}}), "benf_yyyymm"},
        {"1999-12", "199912", "202109", stages({{0, "0원"}}), "perf_yyyymm"},
        {"month 13", "202113", "202109", stages({{0, "0원"}}), "perf_yyyymm"},
        {"month 00", "202109", "202100", stages({{0, "0원"}}), "benf_yyyymm"},
        {"not six digits", "2021-9", "202109", stages({{0, "0원"}}), "perf_yyyymm"},
        {"a stage of 9,999,999,999만원", "202109", "202109",
         stages({{0, "0원"}, {1, "9,999,999,999만원"}}), "bin_start_amt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto card = MyCardModel::convenient("card");
        const auto document = detailResponse(
            MyCardJson::array({monthlyPerformance(
                c.performanceMonth,
                MyCardJson::array({performance(c.stageList, 0, approvalsOf({1000}, false))}))}),
            MyCardJson::array({monthlyBenefit(c.benefitMonth, "할인", 0)}));
        if (!c.member) {
            EXPECT_NO_THROW(card->updateDetailInfo(testing::dom(document)));
            continue;
        }
        try {
            card->updateDetailInfo(testing::dom(document));
            ADD_FAILURE() << "read without an error";
        } catch (const MyCardFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.member), std::string::npos) << error.what();
        }
    }
    // The edge of the window, against a fixed day.
    const QDate day(2026, 12, 17);
    EXPECT_TRUE(isPlausibleYearMonth(u"202701", day));
    EXPECT_FALSE(isPlausibleYearMonth(u"202702", day));
    EXPECT_TRUE(isPlausibleYearMonth(u"200001", day));
    EXPECT_FALSE(isPlausibleYearMonth(u"199912", day));
    EXPECT_FALSE(isPlausibleYearMonth(u"20261", day));
    EXPECT_FALSE(isPlausibleYearMonth(u"2026a1", day));
}

}  // namespace
}  // namespace quendra
