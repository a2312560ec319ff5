// Option catalogue, selection rules, search body and cache key.
#include <gtest/gtest.h>

#include <QImage>

#include "search_context_manager.h"

namespace quendra {
namespace {

// Returns a reference into the manager's own searchOptions, so updateSearchOption gets the live
// entry. An unknown label throws, which fails the test at once instead of touching the wrong
// option.
SearchOption& option(SearchContextManager& manager, const char* label) {
    for (auto& category : manager.searchOptions) {
        for (SearchOption& entry : category) {
            if (entry.label == QString::fromUtf8(label)) return entry;
        }
    }
    throw std::runtime_error(std::string("no option ") + label);
}

// The request body of the manager's current context; next=true asks for the next-page form.
std::string body(SearchContextManager& manager, bool next = false) {
    return dumpCompact(manager.getSearchContextModel(next).toJson());
}

// The cache key of the same context. Like body(), it takes the form selected by next.
std::string key(SearchContextManager& manager, bool next = false) {
    return manager.getSearchContextModel(next).getCacheKey().toStdString();
}

// The body sent when nothing is selected: each list holds "전체", keyword_list holds one empty
// string, the fee and performance bounds sit at 0 and 999999999, issuable_flag is "1", and limit
// is 50.
const char* kEmptyBody =
    R"({"pagination_info":{"qd_card_id_list":[],"next_page":"","limit":50},"card_search_info":{"card_company_list":["전체"],"brand_list":["전체"],"card_type_list":["전체"],"benefit_type_list":["전체"],"keyword_list":[""],"min_annual_fee":0,"max_annual_fee":999999999,"monthly_perf_amount":999999999,"family_card_min_annual_fee":0,"family_card_max_annual_fee":999999999,"family_card_flag":"0","issuable_flag":"1","benefit_details":[]}})";

// The catalogue has 6 categories and 32 entries in total. Each category opens with its title
// entry, each entry's category equals its index, and none starts out selected. A title's value can
// differ from its label.
TEST(SearchOptionCatalogue, HasThirtyTwoEntriesWithTitlesFirst) {
    const auto catalogue = SearchOption::catalogue();
    ASSERT_EQ(catalogue.size(), 6u);
    int entries = 0;
    int titles = 0;
    for (std::size_t c = 0; c < catalogue.size(); ++c) {
        ASSERT_FALSE(catalogue[c].empty());
        EXPECT_TRUE(catalogue[c].front().isCategoryTitle);
        for (const SearchOption& entry : catalogue[c]) {
            ++entries;
            titles += entry.isCategoryTitle;
            EXPECT_EQ(int(entry.category), int(c));
            EXPECT_FALSE(entry.isSelected);
        }
    }
    EXPECT_EQ(entries, 32);
    EXPECT_EQ(titles, 6);
    EXPECT_EQ(catalogue[0][1].label, "국민카드");
    EXPECT_EQ(catalogue[0][1].iconPath, "assets/images/company_icon/KB.png");
    EXPECT_EQ(catalogue[0][8].label, "하나카드");
    EXPECT_EQ(catalogue[0][8].iconPath, "assets/images/company_icon/SK.png");
    EXPECT_EQ(catalogue[1][0].label, "카드 유형");
    EXPECT_EQ(catalogue[1][0].value, "카드유형");
    EXPECT_EQ(catalogue[3][1].value, "0");
    EXPECT_EQ(catalogue[5][4].value, "zzz");
    EXPECT_EQ(toString(SearchOptionCategory::minimumCostToGetBenefit),
              "SearchOptionCategory.minimumCostToGetBenefit");
}

// With no keyword and no selection, the key is just the keyword prefix and two separators.
TEST(SearchContext, NothingSelectedSendsAllAndNoLimits) {
    SearchContextManager manager;
    EXPECT_EQ(body(manager), kEmptyBody);
    EXPECT_EQ(key(manager), "keyword:||");
}

// The key lists the keyword, then each selected option as "label:category|" in catalogue order:
// 국민카드 (company) comes before 신용 (cardType) even though it was tapped second.
TEST(SearchContext, KeywordWithCompanyAndCardType) {
    SearchContextManager manager;
    manager.keyword = QStringLiteral("카페");
    manager.updateSearchOption(option(manager, "신용"));
    manager.updateSearchOption(option(manager, "국민카드"));
    EXPECT_EQ(key(manager), "keyword:카페|국민카드:company|신용:cardType|");
    EXPECT_EQ(
        body(manager),
        R"({"pagination_info":{"qd_card_id_list":[],"next_page":"","limit":50},"card_search_info":{"card_company_list":["국민카드"],"brand_list":["전체"],"card_type_list":["신용"],"benefit_type_list":["전체"],"keyword_list":["카페"],"min_annual_fee":0,"max_annual_fee":999999999,"monthly_perf_amount":999999999,"family_card_min_annual_fee":0,"family_card_max_annual_fee":999999999,"family_card_flag":"0","issuable_flag":"1","benefit_details":[]}})");
}

// Within the fee category, picking ~1만원 replaces ~3만원 and sets max_annual_fee to 10000. Tapping it
// again clears the selection, and the body returns to the empty form.
TEST(SearchContext, FeeIsSingleChoice) {
    SearchContextManager manager;
    manager.updateSearchOption(option(manager, "~3만원"));
    manager.updateSearchOption(option(manager, "~1만원"));
    ASSERT_EQ(manager.selectedSearchOptions().size(), 1);
    EXPECT_EQ(manager.selectedSearchOptions()[0].label, "~1만원");
    EXPECT_NE(body(manager).find(R"("max_annual_fee":10000,)"), std::string::npos);
    EXPECT_EQ(key(manager), "keyword:|~1만원:membershipFee|");

    manager.updateSearchOption(option(manager, "~1만원"));
    EXPECT_TRUE(manager.selectedSearchOptions().isEmpty());
    EXPECT_EQ(body(manager), kEmptyBody);

    // After these two taps, the body carries 무실적's monthly_perf_amount of 0.
    manager.updateSearchOption(option(manager, "~50만원"));
    manager.updateSearchOption(option(manager, "무실적"));
    EXPECT_NE(body(manager).find(R"("monthly_perf_amount":0,)"), std::string::npos);
}

// Multi-choice lists follow catalogue order, not tap order: tapping 체크 then 신용 is sent as
// ["신용","체크"], in the body and in the key alike.
TEST(SearchContext, MultipleChoiceKeepsCatalogueOrder) {
    SearchContextManager manager;
    manager.updateSearchOption(option(manager, "체크"));
    manager.updateSearchOption(option(manager, "신용"));
    manager.updateSearchOption(option(manager, "마일리지"));
    manager.updateSearchOption(option(manager, "할인"));
    EXPECT_NE(body(manager).find(R"("card_type_list":["신용","체크"])"), std::string::npos);
    EXPECT_NE(body(manager).find(R"("benefit_type_list":["할인","마일리지"])"), std::string::npos);
    EXPECT_EQ(key(manager),
              "keyword:|신용:cardType|체크:cardType|할인:benefitType|마일리지:benefitType|");

    manager.updateSearchOption(option(manager, "체크"));  // tapping again deselects
    EXPECT_NE(body(manager).find(R"("card_type_list":["신용"])"), std::string::npos);
}

// Business-area options add a part to the cache key but leave the request body exactly as if
// nothing were selected.
TEST(SearchContext, BusinessAreaChangesOnlyTheKey) {
    SearchContextManager manager;
    manager.updateSearchOption(option(manager, "외식"));
    EXPECT_EQ(body(manager), kEmptyBody);
    EXPECT_EQ(key(manager), "keyword:|외식:benefitBusinessArea|");
}

// next=true only differs once lastSearchResult holds a page. It then reuses that page's pagination
// object and appends "nextPage:<next_page>" to the key.
TEST(SearchContext, NextPageUsesTheLastPagination) {
    SearchContextManager manager;
    // No last page yet: the first-page object, no page part.
    EXPECT_EQ(body(manager, true), kEmptyBody);
    EXPECT_EQ(key(manager, true), "keyword:||");
    manager.keyword = QStringLiteral("주유");
    EXPECT_FALSE(manager.hasNextPage());

    // This stored page says limit 10 and next_page "NP50". The next-page body below starts with
    // the same object, now with limit 50.
    manager.lastSearchResult = SearchResultModel::fromJson(SharedJson::parse(
        R"({"result":{"pagination_info":{"qd_card_id_list":["A"],"next_page":"NP50","limit":10,"qd_card_id_count":60}}})"));
    EXPECT_TRUE(manager.hasNextPage());
    // The next-page part follows the option list's closing "|"; the first-page key for the same
    // state does not have it.
    EXPECT_EQ(key(manager, true), "keyword:주유||nextPage:NP50");
    EXPECT_EQ(key(manager, false), "keyword:주유||");
    const std::string page =
        R"({"pagination_info":{"qd_card_id_list":["A"],"next_page":"NP50","limit":50,"qd_card_id_count":60},)";
    EXPECT_EQ(body(manager, true).substr(0, page.size()), page);
    // The stored page object itself now asks for 50.
    EXPECT_EQ(manager.lastSearchResult->paginationInfo.map()["limit"], 50);
}

// hasNextPage is true only when next_page is a non-empty string. Empty text, null, a number or a
// missing key all give false, whether the map was set by hand or read from an answer.
TEST(SearchContext, HasNextPageNeedsNonEmptyText) {
    struct Case {
        const char* pagination;
        bool expected;
    };
    for (const Case& c : {Case{R"({"next_page":""})", false}, Case{R"({"next_page":null})", false},
                          Case{R"({"next_page":5})", false}, Case{R"({})", false},
                          Case{R"({"next_page":"x"})", true}}) {
        // A map set by hand, and the parsed object of a page read from an answer.
        SearchContextManager manager;
        // A default page with only its pagination set by hand; no cards are needed for
        // hasNextPage.
        SearchResultModel page;
        page.paginationInfo = Json::parse(c.pagination);
        manager.lastSearchResult = page;
        EXPECT_EQ(manager.hasNextPage(), c.expected) << c.pagination;
        manager.lastSearchResult = SearchResultModel::fromJson(SharedJson::parse(
            R"({"result":{"pagination_info":)" + std::string(c.pagination) + "}}"));
        EXPECT_EQ(manager.hasNextPage(), c.expected) << c.pagination << " read from an answer";
    }
}

// getSearchContextModel returns a reference to one shared context. Each call copies the keyword
// into it and sets shouldLoadNext, so a reference taken earlier sees the values of the latest
// call.
TEST(SearchContext, GetSearchContextModelCopiesKeywordIntoTheOneContext) {
    SearchContextManager manager;
    manager.keyword = QStringLiteral("편의점");
    SearchContextModel& first = manager.getSearchContextModel();
    SearchContextModel& second = manager.getSearchContextModel(true);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.keyword, "편의점");
    EXPECT_TRUE(second.shouldLoadNext);
    EXPECT_EQ(second.limit, 50);
}

}  // namespace
}  // namespace quendra
