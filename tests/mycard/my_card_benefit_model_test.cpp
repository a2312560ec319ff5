/*
 * Tests decode card-benefit JSON into the approval, benefit-detail, benefit-group and monthly
 * models and check their formatted texts. The models nest: a monthly record holds benefit groups,
 * a group holds details from benf_calc_detail_list, and a detail holds approvals, which the group
 * also collects in time order. The cases separate lenient members, which fall back to a default on
 * a wrong JSON type, from strict ones, which throw MyCardFormatError. Documents come either from
 * raw JSON text through parse or from MyCardJson values through testing::dom.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "my_card_benefit_model.h"
#include "support/json_dom_support.h"

namespace quendra {
namespace {

// Lets each table keep its documents as raw string literals.
SharedJson parse(const char* text) {
    return SharedJson::parse(text);
}

// Only an exact integer is taken for the amount and the points. A numeric string, a fraction, a
// boolean, null or an array in place of a string all leave 0 or empty text, while a negative
// integer is kept. cumulativePerfAmt is absent from every input and must stay 0.
TEST(MyCardApprovalModelTest, LenientMembersTakeTheirDefaults) {
    const struct {
        const char* json;
        qint64 approvedAmt;
        QString merchantName;
        qint64 benfPtsInt;
    } cases[] = {
        {R"({"approved_amt": 1500, "merchant_name": "GS25", "benf_pts_int": 10})", 1500, "GS25",
         10},
        {R"({"approved_amt": "1500"})", 0, "", 0},
        {R"({"approved_amt": 1500.5, "benf_pts_int": null})", 0, "", 0},
        {R"({"approved_amt": true, "merchant_name": 7})", 0, "", 0},
        {R"({"approved_amt": -200, "merchant_name": ["x"]})", -200, "", 0},
        {R"({})", 0, "", 0},
    };
    for (const auto& c : cases) {
        const auto approval = MyCardApprovalModel::fromJson(parse(c.json));
        EXPECT_EQ(approval->approvedAmt, c.approvedAmt) << c.json;
        EXPECT_EQ(approval->merchantName, c.merchantName) << c.json;
        EXPECT_EQ(approval->benfPtsInt, c.benfPtsInt) << c.json;
        EXPECT_EQ(approval->cumulativePerfAmt, 0);
    }
}

// approved_dtime is yyyyMMddHHmmss read as local time. Its offset must therefore equal that of a
// QDateTime built from the same fields with the default time spec.
TEST(MyCardApprovalModelTest, ReadsApprovalTimesAsLocalTime) {
    const auto read = MyCardApprovalModel::fromJson(
        parse(R"({"approved_dtime": "20210905143000", "tran_id": "T1"})"));
    EXPECT_EQ(read->approvedDtime, QDateTime(QDate(2021, 9, 5), QTime(14, 30, 0)));
    // Local wall-clock time: the same fields whatever the representation.
    EXPECT_EQ(read->approvedDtime.date(), QDate(2021, 9, 5));
    EXPECT_EQ(read->approvedDtime.time(), QTime(14, 30, 0));
    EXPECT_EQ(read->approvedDtime.offsetFromUtc(),
              QDateTime(QDate(2021, 9, 5), QTime(14, 30, 0)).offsetFromUtc());
    EXPECT_EQ(read->tranId, QStringLiteral("T1"));
    // A twelve-digit text without seconds is accepted too, with the seconds taken as zero.
    EXPECT_EQ(MyCardApprovalModel::parseApprovedDtime("202109051430"),
              QDateTime(QDate(2021, 9, 5), QTime(14, 30)));

    // Unreadable times leave the approval without a time: never the current one.
    for (const char* text :
         {"20210905", "2021090", "2021-09-05", "20211305143000", "20210905256000", "abcdefghij",
          "20210905143000Z", "00000000000000", "20260231250000", ""}) {
        // Each of these texts goes through fromJson and must leave an invalid QDateTime without
        // throwing. The list covers a date alone, too few digits, dashes, month 13, hour 25,
        // letters, a trailing Z, all zeros, February 31 with hour 25, and the empty text.
        const auto approval = MyCardApprovalModel::fromJson(
            testing::dom(MyCardJson{{"approved_dtime", std::string(text)}}));
        EXPECT_FALSE(approval->approvedDtime.isValid()) << text;
    }
    // A number where the time text is expected is handled the same way: no time, and no exception.
    EXPECT_FALSE(MyCardApprovalModel::fromJson(parse(R"({"approved_dtime": 20210905143000})"))
                     ->approvedDtime.isValid());
}

// approvedEarlier puts dated approvals oldest first and every undated one after them. Because the
// sort is stable, the two undated approvals keep their input order, bad-1 before bad-2.
TEST(MyCardApprovalModelTest, ApprovalsWithoutATimeSortAfterTheDatedOnes) {
    const auto at = [](const char* dtime) {
        return MyCardApprovalModel::fromJson(
            testing::dom(MyCardJson{{"approved_dtime", std::string(dtime)}, {"tran_id", dtime}}));
    };
    std::vector<MyCardApprovalPtr> approvals = {at("bad-1"), at("20210905143000"), at("bad-2"),
                                                at("20210901090000")};
    std::stable_sort(approvals.begin(), approvals.end(), MyCardApprovalModel::approvedEarlier);
    QStringList order;
    for (const auto& approval : approvals) order << approval->tranId;
    EXPECT_EQ(order, QStringList({"20210901090000", "20210905143000", "bad-1", "bad-2"}));
}

// With the 건별 base, the sum is recomputed from the approvals' points and the reported
// benf_pts_sum_int is ignored: 100 + 200 = 300, not 9999. With 합산, the reported sum is used as it
// is, and it is 0 when absent. Approvals may come from sum_approval_details (40 + 2 = 42), and an
// each_approval_details that is not an array is passed over without error.
TEST(MyCardBenefitDetailModelTest, SumsPerApprovalOrTakesTheReportedSum) {
    const struct {
        const char* json;
        bool perApproval;
        qint64 sum;
        std::size_t approvals;
    } cases[] = {
        {R"({"benf_apply_base": "건별", "benf_pts_sum_int": 9999,
             "each_approval_details": [{"benf_pts_int": 100}, {"benf_pts_int": 200}]})",
         true, 300, 2},
        {R"({"benf_apply_base": "합산", "benf_pts_sum_int": 9999,
             "each_approval_details": [{"benf_pts_int": 100}, {"benf_pts_int": 200}]})",
         false, 9999, 2},
        {R"({"benf_apply_base": "합산",
             "each_approval_details": [{"benf_pts_int": 100}]})",
         false, 0, 1},
        {R"({"benf_apply_base": "건별", "each_approval_details": [],
             "sum_approval_details": [{"benf_pts_int": 40}, {"benf_pts_int": 2}]})",
         true, 42, 2},
        {R"({"benf_apply_base": "건별", "each_approval_details": "none",
             "sum_approval_details": [{"benf_pts_int": 5}]})",
         true, 5, 1},
    };
    for (const auto& c : cases) {
        const auto detail = MyCardBenefitDetailModel::fromJson(parse(c.json));
        EXPECT_EQ(detail->isBenefitBasedOnEachApproval(), c.perApproval) << c.json;
        EXPECT_EQ(detail->benfPtsSumInt, c.sum) << c.json;
        EXPECT_EQ(detail->approvals.size(), c.approvals) << c.json;
    }
}

// A list that is not an array is tolerated, but an element that is not an object throws, whichever
// of the two lists holds it.
TEST(MyCardBenefitDetailModelTest, ApprovalElementsMustBeObjects) {
    EXPECT_THROW(MyCardBenefitDetailModel::fromJson(parse(R"({"each_approval_details": [1]})")),
                 MyCardFormatError);
    EXPECT_THROW(
        MyCardBenefitDetailModel::fromJson(parse(R"({"sum_approval_details": [{}, "x"]})")),
        MyCardFormatError);
}

// These models are built by hand so that only the formatting rules are exercised. A detail limit
// of 0 or 100000 prints the 무제한 text, while 99999 and 300 print as amounts. The global limit
// prints 0 and 99999 as amounts but gives its 무제한 text at 100000 and 999999. An empty type formats
// as mileage.
TEST(MyCardBenefitDetailModelTest, FormatsWithTheDetailThresholds) {
    const struct {
        const char* type;
        qint64 limit;
        qint64 globalLimit;
        qint64 sum;
        const char* benefit;
        const char* limitText;
        const char* globalText;
    } cases[] = {
        {"할인", 5000, 20000, 1500, "총 1,500원 할인", "5,000원", "전체 한도 20,000원"},
        {"포인트", 99999, 99999, 0, "총 0포인트 적립", "99,999포인트", "전체 한도 99,999포인트"},
        {"마일리지", 100000, 100000, 7, "총 7마일리지 적립", "혜택 무제한", "전체 혜택 무제한"},
        {"할인", 0, 0, 0, "총 0원 할인", "혜택 무제한", "전체 한도 0원"},
        {"", 300, 999999, 1, "총 1마일리지 적립", "300마일리지", "전체 혜택 무제한"},
    };
    for (const auto& c : cases) {
        MyCardBenefitDetailModel detail;
        detail.benfType = QString::fromUtf8(c.type);
        detail.benfLmtAmtInt = c.limit;
        detail.globalLmtAmtInt = c.globalLimit;
        detail.benfPtsSumInt = c.sum;
        EXPECT_EQ(detail.getFormattedBenefit(), QString::fromUtf8(c.benefit));
        EXPECT_EQ(detail.getFormattedLimit(), QString::fromUtf8(c.limitText));
        EXPECT_EQ(detail.getFormattedGlobalLimit(), QString::fromUtf8(c.globalText));
    }
}

// Limit and used amount come from JSON, but the type is set afterwards because it is not in the
// input. hasLimit is false for 0 and for 1000000, and then both the limit and the rate give the
// 무제한 text; 999999 still counts as a limit. The rate is used/limit truncated to a whole percent
// and may pass 100: 2/3 gives 66%, 3333/10000 gives 33% and 12500/10000 gives 125%. A used amount
// of 0 gives the no-benefit message instead of a total.
TEST(MyCardBenefitModelTest, LimitsAndProgressRates) {
    const struct {
        const char* type;
        qint64 limit;
        qint64 used;
        bool hasLimit;
        const char* benefit;
        const char* limitText;
        const char* rate;
    } cases[] = {
        {"할인", 0, 500, false, "총 500원 할인", "혜택 무제한", "혜택 무제한"},
        {"할인", 1000000, 500, false, "총 500원 할인", "혜택 무제한", "혜택 무제한"},
        {"포인트", 999999, 0, true, "받은 혜택이 없어요.", "한도 999,999포인트", "혜택률 0%"},
        {"할인", 10000, 3333, true, "총 3,333원 할인", "한도 10,000원", "혜택률 33%"},
        {"할인", 10000, 10000, true, "총 10,000원 할인", "한도 10,000원", "혜택률 100%"},
        {"마일리지", 10000, 12500, true, "총 12,500마일리지 적립", "한도 10,000마일리지",
         "혜택률 125%"},
        {"포인트", 3, 2, true, "총 2포인트 적립", "한도 3포인트", "혜택률 66%"},
    };
    for (const auto& c : cases) {
        MyCardJson json{{"benf_lmt_amt_int", c.limit}, {"used_benf_lmt_amt_int", c.used}};
        auto group = MyCardBenefitModel::fromJson(testing::dom(json));
        group->benfType = QString::fromUtf8(c.type);
        EXPECT_EQ(group->hasLimit, c.hasLimit) << c.limit;
        EXPECT_EQ(group->getFormattedBenefit(), QString::fromUtf8(c.benefit)) << c.limit;
        EXPECT_EQ(group->getFormattedLimit(), QString::fromUtf8(c.limitText)) << c.limit;
        EXPECT_EQ(group->getFormattedRewardProgressRate(), QString::fromUtf8(c.rate)) << c.limit;
    }
}

// Limits from lower_benf_lmt_result_list go to the details by position, but only when both lists
// have the same length. Otherwise every detail keeps limit 0 and formats as 무제한. Each detail also
// takes the group's own limit as its global limit. maxPerfBinIndex is the largest perf_bin_index
// among the details, 3 of 1 and 3.
TEST(MyCardBenefitModelTest, GivesDetailsTheirOwnLimitsOnlyWhenTheListsMatch) {
    const auto matched = MyCardBenefitModel::fromJson(parse(R"({
        "benf_lmt_amt_int": 20000,
        "benf_calc_detail_list": [{"perf_bin_index": 1}, {"perf_bin_index": 3}],
        "lower_benf_lmt_result_list": [{"benf_lmt_amt_int": 5000}, {"benf_lmt_amt_int": 100000}]
    })"));
    ASSERT_EQ(matched->details.size(), 2u);
    EXPECT_EQ(matched->details[0]->benfLmtAmtInt, 5000);
    EXPECT_EQ(matched->details[1]->benfLmtAmtInt, 100000);
    EXPECT_EQ(matched->details[1]->globalLmtAmtInt, 20000);
    EXPECT_EQ(matched->maxPerfBinIndex, 3);

    const auto mismatched = MyCardBenefitModel::fromJson(parse(R"({
        "benf_calc_detail_list": [{}, {}, {}],
        "lower_benf_lmt_result_list": [{"benf_lmt_amt_int": 5000}, {"benf_lmt_amt_int": 7000}]
    })"));
    for (const auto& detail : mismatched->details) {
        EXPECT_EQ(detail->benfLmtAmtInt, 0);
        EXPECT_EQ(detail->getFormattedLimit(), QStringLiteral("혜택 무제한"));
    }

    // The detail's own limit is strict when the lists match.
    EXPECT_THROW(MyCardBenefitModel::fromJson(parse(R"({
        "benf_calc_detail_list": [{}],
        "lower_benf_lmt_result_list": [{"benf_lmt_amt_int": "5000"}]})")),
                 MyCardFormatError);
    // A null entry in the detail list is a format error as well, even when there is no limit list.
    EXPECT_THROW(MyCardBenefitModel::fromJson(parse(R"({"benf_calc_detail_list": [null]})")),
                 MyCardFormatError);
}

// Approvals from both lists of every detail are collected into the group sorted oldest first. a
// and a2 share a time and come out in the order their details list them.
TEST(MyCardBenefitModelTest, CollectsApprovalsOfAllDetailsOldestFirst) {
    const auto group = MyCardBenefitModel::fromJson(parse(R"({
        "benf_calc_detail_list": [
            {"each_approval_details": [{"tran_id": "c", "approved_dtime": "20210903120000"},
                                       {"tran_id": "a", "approved_dtime": "20210901120000"}]},
            {"sum_approval_details": [{"tran_id": "b", "approved_dtime": "20210902120000"},
                                      {"tran_id": "a2", "approved_dtime": "20210901120000"}]}
        ]})"));
    QStringList order;
    for (const auto& approval : group->approvals) order << approval->tranId;
    EXPECT_EQ(order, QStringList({"a", "a2", "b", "c"}));
    // The group holds the very objects of its details.
    EXPECT_EQ(group->approvals[3].get(), group->details[0]->approvals[0].get());
}

// The month-level benf_type decides which sum receives benf_pts_sum_int and is copied onto every
// group. Groups are ordered by used_benf_lmt_amt_int, largest first; A and C tie at 100 and stay
// in input order. A type other than the three known ones, such as 캐시백 below, feeds none of the
// sums.
TEST(MyCardMonthlyBenefitModelTest, ReadsSumsByTypeAndSortsGroupsByUse) {
    const auto monthly = MyCardMonthlyBenefitModel::fromJson(parse(R"({
        "benf_yyyymm": "202109", "benf_type": "포인트", "benf_pts_sum_int": 300,
        "benf_lmt_result_list": [
            {"benf_lmt_desc_simple": "A", "used_benf_lmt_amt_int": 100,
             "benf_calc_detail_list": [{"perf_bin_index": 2}]},
            {"benf_lmt_desc_simple": "B", "used_benf_lmt_amt_int": 200},
            {"benf_lmt_desc_simple": "C", "used_benf_lmt_amt_int": 100}
        ]})"));
    EXPECT_EQ(monthly->pointSum, 300);
    EXPECT_EQ(monthly->discountSum, 0);
    EXPECT_EQ(monthly->mileageSum, 0);
    EXPECT_EQ(monthly->maxPerfBinIndex, 2);
    QStringList order;
    for (const auto& group : monthly->benefits) {
        order << group->benfLmtDescSimple;
        EXPECT_EQ(group->benfType, QStringLiteral("포인트"));
    }
    EXPECT_EQ(order, QStringList({"B", "A", "C"}));

    const auto other = MyCardMonthlyBenefitModel::fromJson(
        parse(R"({"benf_yyyymm": "202109", "benf_type": "캐시백", "benf_pts_sum_int": 300})"));
    EXPECT_EQ(other->discountSum + other->pointSum + other->mileageSum, 0);
}

// benf_yyyymm must be a string: a missing, numeric or null value throws, and so does a group entry
// that is not an object.
TEST(MyCardMonthlyBenefitModelTest, MonthIsStrict) {
    for (const char* json : {R"({})", R"({"benf_yyyymm": 202109})", R"({"benf_yyyymm": null})"})
        EXPECT_THROW(MyCardMonthlyBenefitModel::fromJson(parse(json)), MyCardFormatError) << json;
    EXPECT_THROW(MyCardMonthlyBenefitModel::fromJson(
                     parse(R"({"benf_yyyymm": "202109", "benf_lmt_result_list": [[]]})")),
                 MyCardFormatError);
}

TEST(MyCardMonthlyBenefitModelTest, MergesTypesIntoOneTotal) {
    const auto discount = MyCardMonthlyBenefitModel::fromJson(parse(R"({
        "benf_yyyymm": "202109", "benf_type": "할인", "benf_pts_sum_int": 5000,
        "benf_lmt_result_list": [{"benf_lmt_desc_simple": "D", "used_benf_lmt_amt_int": 1}]})"));
    const auto points = MyCardMonthlyBenefitModel::fromJson(parse(R"({
        "benf_yyyymm": "202109", "benf_type": "포인트", "benf_pts_sum_int": 300,
        "benf_lmt_result_list": [{"benf_lmt_desc_simple": "P", "used_benf_lmt_amt_int": 900,
                                  "benf_calc_detail_list": [{"perf_bin_index": 4}]}]})"));
    // The merge appends the other record's groups after its own and keeps its own benfType. It
    // raises maxPerfBinIndex to the higher value, so 4 survives a later merge that brings 2.
    discount->mergeBenefits(*points);
    // Only nonzero sums are listed, in discount, point, mileage order, with P and M as short units
    // after the first.
    EXPECT_EQ(discount->formattedTotalBenefit(), QStringLiteral("5,000원 할인, 300P 적립"));
    ASSERT_EQ(discount->benefits.size(), 2u);
    EXPECT_EQ(discount->benefits[0]->benfLmtDescSimple, QStringLiteral("D"));
    EXPECT_EQ(discount->benefits[1]->benfType, QStringLiteral("포인트"));
    EXPECT_EQ(discount->benfType, QStringLiteral("할인"));
    // The highest stage of all merged groups, not the first record's.
    EXPECT_EQ(discount->maxPerfBinIndex, 4);
    const auto lower = MyCardMonthlyBenefitModel::fromJson(parse(R"({
        "benf_yyyymm": "202109", "benf_type": "마일리지",
        "benf_lmt_result_list": [{"benf_calc_detail_list": [{"perf_bin_index": 2}]}]})"));
    discount->mergeBenefits(*lower);
    EXPECT_EQ(discount->maxPerfBinIndex, 4);

    MyCardMonthlyBenefitModel nothing;
    // With every sum at zero the total is an empty string.
    EXPECT_EQ(nothing.formattedTotalBenefit(), QString());
    MyCardMonthlyBenefitModel all;
    all.discountSum = 1200;
    all.pointSum = 30;
    all.mileageSum = 1500;
    EXPECT_EQ(all.formattedTotalBenefit(), QStringLiteral("1,200원 할인, 30P 적립, 1,500M 적립"));
    MyCardMonthlyBenefitModel larger;
    larger.discountSum = 100;
    larger.mileageSum = 2000;
    // The sums are not added: 1200 against 100 stays 1200, and 1500 against 2000 becomes 2000, so
    // each sum ends as the larger of the two.
    all.mergeBenefits(larger);
    EXPECT_EQ(all.discountSum, 1200);
    EXPECT_EQ(all.mileageSum, 2000);
}

}  // namespace
}  // namespace quendra
