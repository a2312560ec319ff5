/*
 * Builds the search request body and the cache key from the shared manager's keyword, selected
 * options and last page. For a next page both draw on the last result's pagination; otherwise the
 * body starts a fresh pagination with an empty id list and the model's limit.
 */
#include "search_context_model.h"

#include <QStringList>

#include "search_context_manager.h"

namespace quendra {

namespace {

constexpr qint64 kNoLimit = 999999999;

// An empty list becomes the fixed one-item list that brand_list also uses; otherwise the texts in
// their order.
Json textsOrAll(const std::vector<std::string>& texts) {
    if (texts.empty()) return Json::array({"전체"});
    Json list = Json::array();
    for (const auto& text : texts) list.push_back(text);
    return list;
}

}  // namespace

Json SearchContextModel::toJson() {
    Json pagination = Json::object();
    pagination["qd_card_id_list"] = Json::array();
    pagination["next_page"] = "";
    pagination["limit"] = limit;
    // A next-page request with no last result falls back to the fresh pagination. The stored
    // result's limit is rewritten too, so it keeps kPageSize afterwards.
    if (shouldLoadNext && manager_->lastSearchResult) {
        Json& last = manager_->lastSearchResult->paginationInfo.map();
        last["limit"] = kPageSize;
        pagination = last;
    }

    std::vector<std::string> companies;
    std::vector<std::string> cardTypes;
    std::vector<std::string> benefitTypes;
    qint64 maxAnnualFee = kNoLimit;
    qint64 monthlyPerformance = kNoLimit;
    // Multi-choice categories collect every value; for the two single-choice ones the last
    // selected wins, e.g. fee value "30000" gives max_annual_fee 30000, and with none chosen
    // kNoLimit stays.
    for (const SearchOption& option : manager_->selectedSearchOptions()) {
        switch (option.category) {
            case SearchOptionCategory::company:
                companies.push_back(option.value.toStdString());
                break;
            case SearchOptionCategory::cardType:
                cardTypes.push_back(option.value.toStdString());
                break;
            case SearchOptionCategory::benefitType:
                benefitTypes.push_back(option.value.toStdString());
                break;
            case SearchOptionCategory::membershipFee:
                maxAnnualFee = option.value.toLongLong();
                break;
            case SearchOptionCategory::minimumCostToGetBenefit:
                monthlyPerformance = option.value.toLongLong();
                break;
            case SearchOptionCategory::benefitBusinessArea:
                break;  // only part of the cache key
        }
    }

    Json search = Json::object();
    search["card_company_list"] = textsOrAll(companies);
    search["brand_list"] = Json::array({"전체"});
    search["card_type_list"] = textsOrAll(cardTypes);
    search["benefit_type_list"] = textsOrAll(benefitTypes);
    search["keyword_list"] = Json::array({keyword.toStdString()});
    search["min_annual_fee"] = 0;
    search["max_annual_fee"] = maxAnnualFee;
    search["monthly_perf_amount"] = monthlyPerformance;
    search["family_card_min_annual_fee"] = 0;
    search["family_card_max_annual_fee"] = kNoLimit;
    search["family_card_flag"] = "0";
    search["issuable_flag"] = "1";
    search["benefit_details"] = Json::array();

    Json body = Json::object();
    body["pagination_info"] = std::move(pagination);
    body["card_search_info"] = std::move(search);
    return body;
}

// Example: keyword "abc", one option labelled L in company, first page, gives
// "keyword:abc|L:company|"; with no option it is "keyword:abc||".
QString SearchContextModel::getCacheKey() const {
    QStringList selected;
    for (const SearchOption& option : manager_->selectedSearchOptions()) {
        selected.append(option.label + QLatin1Char(':') + categoryName(option.category));
    }
    QString page;
    if (shouldLoadNext && manager_->lastSearchResult) {
        // A non-text next_page is written as its JSON dump, so the key still reflects which page
        // is asked for.
        const Json value = manager_->lastSearchResult->paginationInfo.nextPage();
        page = QStringLiteral("nextPage:") + (value.is_string()
                                                  ? toQString(value.get_ref<const std::string&>())
                                                  : toQString(value.dump()));
    }
    return QStringLiteral("keyword:") + keyword + QLatin1Char('|') +
           selected.join(QLatin1Char('|')) + QLatin1Char('|') + page;
}

}  // namespace quendra
