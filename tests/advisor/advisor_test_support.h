// Small fixtures of the estimate tests: catalogue cards written inline or
// taken from the sample catalogue, and the user's cards built from approvals.
#pragma once

#include <QFile>
#include <QString>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "card_model.h"
#include "json.h"
#include "merchant_category.h"
#include "my_card_model.h"
#include "support/json_dom_support.h"
#include "support/sample_data.h"

namespace quendra::testing {

inline Json sampleCatalogue() {
    return Json::parse(sampleDataBytes(QStringLiteral("cards.json")).toStdString())["cards"];
}

inline CardModel sampleCard(const std::string& id) {
    for (const Json& card : sampleCatalogue()) {
        if (card.value("qd_card_id", "") == id) return CardModel::fromJson(dom(card));
    }
    throw std::runtime_error("no sample card " + id);
}

struct BenefitFixture {
    std::string category;
    std::string summary;
    std::string details;    // place names, '|' between
    std::string text = "";  // the detail text with its conditions
};

// A catalogue card with the given benefits, required spending and domestic fee.
inline CardModel catalogueCard(const std::string& name, const std::string& required,
                               const std::string& fee,
                               const std::vector<BenefitFixture>& benefits) {
    Json summaries = Json::array();
    Json details = Json::array();
    for (const BenefitFixture& benefit : benefits) {
        summaries.push_back(
            {{"benefit_category", benefit.category}, {"benefit_summary", benefit.summary}});
        details.push_back({{"benefit_category", benefit.category},
                           {"benefit_summary_simple", benefit.summary},
                           {"benefit_category_details", benefit.details},
                           {"benefit_content_simple", benefit.text},
                           {"benefit_type", "할인"}});
    }
    return CardModel::fromJson(dom(Json{
        {"qd_card_id", "T_" + name},
        {"qd_card_name", name},
        {"monthly_performance_min", required},
        {"qd_card_company", "테스트카드"},
        {"benefit_summary_info", {{"benefit_summary_info_list", summaries}}},
        {"benefit_detail_info", {{"benefit_summary_info_list", details}}},
        {"annual_fee_summary_info", {{"domestic_annual_fee", fee}, {"overseas_annual_fee", fee}}},
    }));
}

struct ApprovalFixture {
    std::string tranId;
    std::string merchant;
    qint64 amount = 0;
    std::string exclusionReason = "";  // "무이자 할부", ...: left out of the requirement
    std::string day = "15";            // of the month
};

// A user's card whose months hold the given approvals. Each month lists its
// approvals under two performances when `listedTwice` names their ids, as the
// documents do for spending that counts towards two requirements.
inline MyCardPtr userCard(const std::map<std::string, std::vector<ApprovalFixture>>& months,
                          const std::vector<std::string>& listedTwice = {}) {
    auto card = MyCardModel::convenient(QStringLiteral("USER"));
    const Json bins =
        Json::array({{{"bin_no", 0}, {"bin_start_amt", "0원"}, {"next_bin_start_amt", ""}}});
    for (const auto& [month, approvals] : months) {
        Json first = Json::array();
        Json second = Json::array();
        for (const ApprovalFixture& approval : approvals) {
            const bool excluded = !approval.exclusionReason.empty();
            const Json element = {{"tran_id", approval.tranId},
                                  {"merchant_name", approval.merchant},
                                  {"approved_amt", approval.amount},
                                  {"perf_included_amt", excluded ? 0 : approval.amount},
                                  {"perf_exclusion_reason", approval.exclusionReason},
                                  {"approved_dtime", month + approval.day + "120000"}};
            first.push_back(element);
            if (std::find(listedTwice.begin(), listedTwice.end(), approval.tranId) !=
                listedTwice.end())
                second.push_back(element);
        }
        const Json monthly = {
            {"perf_yyyymm", month},
            {"perf_calc_result_list",
             Json::array({{{"perf_bins", bins}, {"card_approval_details", first}},
                          {{"perf_bins", bins}, {"card_approval_details", second}}})}};
        card->monthlyPerformances[QString::fromStdString(month)] =
            MyCardMonthlyPerformanceModel::fromJson(dom(monthly));
    }
    return card;
}

// A fixed table for the fixtures: the first keyword contained gives the kind
// and category.
inline MerchantClass fixtureClassOf(const QString& merchant) {
    static const std::tuple<const char*, const char*, const char*> table[] = {
        {"GS칼텍스", "주유", "주유"},
        {"SK에너지", "주유", "주유"},
        {"KT 통신", "통신", "통신"},
        {"스타벅스", "카페", "커피/간식"},
        {"이디야", "카페", "커피/간식"},
        {"쿠팡이츠", "배달앱", "외식"},
        {"쿠팡", "온라인쇼핑", "쇼핑"},
        {"이마트24", "편의점", "마트/편의점"},
        {"이마트", "대형마트", "마트/편의점"},
        {"GS25", "편의점", "마트/편의점"},
        {"대한항공", "항공", "여행/항공"},
        {"배달의민족", "배달앱", "외식"},
        {"서울교통공사", "대중교통", "교통"},
        {"코레일", "철도", "교통"},
        {"KTX", "철도", "교통"},
        {"카카오T", "택시", "교통"},
        {"교보문고", "서점", "교육"},
        {"학원", "학원", "교육"},
    };
    for (const auto& [keyword, kind, category] : table) {
        if (merchant.contains(QString::fromUtf8(keyword)))
            return {QString::fromUtf8(kind), QString::fromUtf8(category)};
    }
    return {QString(), QStringLiteral("기타")};
}

}  // namespace quendra::testing
