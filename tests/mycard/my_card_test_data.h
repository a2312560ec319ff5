// Small builders for my-card detail responses used by several tests.
#pragma once

#include <QString>
#include <initializer_list>
#include <string>
#include <utility>

#include "my_card_model.h"
#include "support/json_dom_support.h"

namespace quendra::testdata {

// Builds one approval record. A negative `included` copies `amount` into perf_included_amt, so
// approval("A1", 200000, t) counts 200000 toward performance. Passing 0 with a reason builds an
// excluded approval. The merchant name is a fixed prefix plus the id, so tests can match node
// titles by transaction id alone.
inline MyCardJson approval(const std::string& tranId, qint64 amount, const std::string& time,
                           qint64 included = -1, const std::string& reason = "",
                           qint64 points = 0) {
    return MyCardJson{{"tran_id", tranId},
                      {"merchant_name", "가맹점 " + tranId},
                      {"approved_amt", amount},
                      {"perf_included_amt", included < 0 ? amount : included},
                      {"perf_exclusion_reason", reason},
                      {"approved_dtime", time},
                      {"benf_pts_int", points}};
}

// Stages as (bin number, formatted start amount), lowest first.
inline MyCardJson stages(std::initializer_list<std::pair<int, const char*>> bins) {
    MyCardJson list = MyCardJson::array();
    // The pairs are copied into a vector so the loop can read the following entry by index.
    std::vector<std::pair<int, const char*>> all(bins);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each stage's next_bin_start_amt is the start of the entry after it, and the last stage
        // gets an empty string. For example {{1,"0원"},{2,"30만원"}} yields next amounts "30만원" and
        // "".
        list.push_back({{"bin_no", all[i].first},
                        {"bin_start_amt", all[i].second},
                        {"next_bin_start_amt", i + 1 < all.size() ? all[i + 1].second : ""}});
    }
    return list;
}

// Wraps stages and approvals into one performance record with a fixed description and period.
// perfBinNo is the stage number the record reports as reached, and `sum` is the formatted total,
// "0원" unless given.
inline MyCardJson performance(MyCardJson bins, qint64 perfBinNo, MyCardJson approvals,
                              const std::string& sum = "0원") {
    return MyCardJson{{"rep_benf_desc_simple", "전월실적 30만원 이상"},
                      {"perf_sum_period", "2021.09.01 ~ 2021.09.30"},
                      {"perf_bins", std::move(bins)},
                      {"card_approval_details", std::move(approvals)},
                      {"perf_bin_no", perfBinNo},
                      {"perf_sum_amt", sum}};
}

inline MyCardJson monthlyPerformance(const std::string& key, MyCardJson performances) {
    return MyCardJson{{"perf_yyyymm", key}, {"perf_calc_result_list", std::move(performances)}};
}

// One monthly benefit record whose group list defaults to empty.
inline MyCardJson monthlyBenefit(const std::string& key, const std::string& type, qint64 sum,
                                 MyCardJson groups = MyCardJson::array()) {
    return MyCardJson{{"benf_yyyymm", key},
                      {"benf_type", type},
                      {"benf_pts_sum_int", sum},
                      {"benf_lmt_result_list", std::move(groups)}};
}

inline MyCardJson detailResponse(MyCardJson monthlyPerformances, MyCardJson monthlyBenefits) {
    // Nests both month lists under result.perf_result and result.benf_result, the shape
    // updateDetailInfo reads.
    return MyCardJson{
        {"result",
         {{"perf_result", {{"monthly_perf_calc_result_list", std::move(monthlyPerformances)}}},
          {"benf_result", {{"monthly_benf_calc_result_list", std::move(monthlyBenefits)}}}}}};
}

// A card whose one month (2021-09) holds the given performances and benefits.
inline MyCardPtr cardWithMonth(MyCardJson performances, MyCardJson benefitGroups,
                               const std::string& type = "포인트") {
    // Both records use key "202109", and the benefit record's own sum is 0, so tests read group
    // values rather than a month total.
    auto card = MyCardModel::convenient("card");
    card->updateDetailInfo(testing::dom(detailResponse(
        MyCardJson::array({monthlyPerformance("202109", std::move(performances))}),
        MyCardJson::array({monthlyBenefit("202109", type, 0, std::move(benefitGroups))}))));
    return card;
}

}  // namespace quendra::testdata
