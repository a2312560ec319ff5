// Readers and getters of the catalogue models.
#include <gtest/gtest.h>

#include "card_detail_reader.h"
#include "card_model.h"
#include "null_safe_key_walker.h"
#include "search_result_model.h"
#include "support/json_dom_support.h"

namespace quendra {
namespace {

using testing::ordered;

// Wraps SharedJson::parse so the tests can pass raw string literals; each call yields a fresh
// document the readers can hold on to.
SharedJson parse(const char* text) {
    return SharedJson::parse(text);
}

// Walking through keys that are missing, or whose value is null, does not fail: the walker ends on
// an empty object. The bracket steps move the walker itself, so a statement that drops the result
// still leaves it at the last level reached.
TEST(NullSafeKeyWalker, MissingAndNullLevelsBecomeEmptyMaps) {
    const SharedJson empty;
    NullSafeKeyWalker walker(empty);
    walker["result"]["pagination_info"]["qd_card_id_count"];
    EXPECT_EQ(ordered(walker.value()), Json::object());
    EXPECT_FALSE(walker.map());

    // "pagination_info" is null, so walking into it and then into "x" gives an empty object
    // instead of an error.
    const SharedJson nested = parse(R"({"result":{"pagination_info":null,"page":{"n":3}}})");
    EXPECT_EQ(ordered(NullSafeKeyWalker(nested)["result"]["pagination_info"]["x"].value()),
              Json::object());
    NullSafeKeyWalker page(nested);
    // This statement moves page onto {"n":3}; the later page["n"] therefore reads 3, and map() is
    // true because a real object was reached.
    page["result"]["page"];
    ASSERT_TRUE(page.map());
    EXPECT_EQ(ordered(page["n"].value()), 3);
}

// Missing and null levels are forgiven, but a level holding a string cannot be indexed, so the
// second step throws JsonReadError.
TEST(NullSafeKeyWalker, IndexingAScalarIsAReadError) {
    const SharedJson nested = parse(R"({"result":"text"})");
    NullSafeKeyWalker walker(nested);
    EXPECT_THROW(walker["result"]["x"], JsonReadError);
}

// One row of the CardReader table: when readable is false, fromJson must throw; otherwise
// expectedName is the expected qdCardName and benefits is the expected number of paired benefits.
struct ReadCase {
    const char* name;
    const char* json;
    bool readable;
    const char* expectedName;
    int benefits;
};

// Prints only the case name, so a failing row is named instead of being shown as a byte dump of
// the struct.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class CardReader : public ::testing::TestWithParam<ReadCase> {};

// Unreadable rows must throw JsonReadError. Readable rows check the chosen name and the benefit
// count, and also check that json() gives back the whole input object, key for key.
TEST_P(CardReader, ReadsOrFails) {
    const ReadCase& c = GetParam();
    const SharedJson object = parse(c.json);
    if (!c.readable) {
        EXPECT_THROW(CardModel::fromJson(object), JsonReadError);
        return;
    }
    const CardModel card = CardModel::fromJson(object);
    EXPECT_EQ(card.qdCardName, QString::fromUtf8(c.expectedName));
    EXPECT_EQ(card.benefits.size(), c.benefits);
    // ordered() turns the stored document into a value that can be compared, so any key dropped or
    // changed during reading fails this check.
    EXPECT_EQ(ordered(card.json()), Json::parse(c.json));
}

// The name comes from qd_card_name, or from card_name when qd_card_name is missing or null. A
// near-miss key such as "qd_card_nam_" is ignored. Fields of the wrong type fail the whole card.
// For benefits, the count follows the summary list, and each summary entry needs a detail entry at
// the same position: with summaries [2] and details [3] you get 2 benefits, with 2 and 1 the card
// fails, and with details but no summaries you get 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardReader,
    ::testing::Values(
        ReadCase{"card_name_only", R"({"card_name":"A카드"})", true, "A카드", 0},
        ReadCase{"both_names", R"({"card_name":"A","qd_card_name":"B"})", true, "B", 0},
        ReadCase{"no_name", R"({"qd_card_id":"X"})", true, "", 0},
        ReadCase{"null_qd_name_falls_back", R"({"qd_card_name":null,"card_name":"C"})", true, "C",
                 0},
        ReadCase{"id_is_a_number", R"({"qd_card_id":12})", false, "", 0},
        ReadCase{"company_is_an_object", R"({"qd_card_company":{}})", false, "", 0},
        // Read only when shown, but a wrong type still fails the card at once.
        ReadCase{"summary_is_a_number", R"({"title_benefit_summary":5})", false, "", 0},
        ReadCase{"page_address_is_an_array", R"({"card_page_url":[]})", false, "", 0},
        ReadCase{"null_summary_is_empty", R"({"title_benefit_summary":null})", true, "", 0},
        ReadCase{
            "hit_description_is_a_number",
            R"({"keyword_hit_info":{"input_keyword_hit_list":[],"convert_keyword_hit_list":[],"keyword_hit_result":{"hit_content":3}}})",
            false, "", 0},
        ReadCase{"key_of_a_known_length", R"({"qd_card_nam_":"X","card_name":"D"})", true, "D", 0},
        ReadCase{
            "hit_info_lacks_result",
            R"({"keyword_hit_info":{"input_keyword_hit_list":[],"convert_keyword_hit_list":[]}})",
            false, "", 0},
        ReadCase{
            "hit_list_holds_number",
            R"({"keyword_hit_info":{"input_keyword_hit_list":[1],"convert_keyword_hit_list":[],"keyword_hit_result":{}}})",
            false, "", 0},
        ReadCase{"null_hit_info_is_empty", R"({"keyword_hit_info":null})", true, "", 0},
        ReadCase{"detail_list_shorter",
                 R"({"benefit_summary_info":{"benefit_summary_info_list":[{},{}]},
                     "benefit_detail_info":{"benefit_summary_info_list":[{}]}})",
                 false, "", 0},
        ReadCase{"summary_without_detail",
                 R"({"benefit_summary_info":{"benefit_summary_info_list":[{}]}})", false, "", 0},
        ReadCase{"detail_without_summary",
                 R"({"benefit_detail_info":{"benefit_summary_info_list":[{},{}]}})", true, "", 0},
        ReadCase{"null_detail_info",
                 R"({"benefit_summary_info":{"benefit_summary_info_list":[{}]},
                     "benefit_detail_info":null})",
                 false, "", 0},
        ReadCase{"detail_info_is_a_number",
                 R"({"benefit_summary_info":{"benefit_summary_info_list":[{}]},
                     "benefit_detail_info":7})",
                 false, "", 0},
        ReadCase{"two_benefits",
                 R"({"benefit_summary_info":{"benefit_summary_info_list":[{"a":1},{"a":2}]},
                     "benefit_detail_info":{"benefit_summary_info_list":[{"b":1},{"b":2},{"b":3}]}})",
                 true, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Summary entry i is paired with detail entry i. The short description joins the "|"-separated
// category details with ", ", then adds a space and benefit_content_simple.
TEST(CardModel, BenefitPairsSummaryAndDetailByPosition) {
    const CardModel card = CardModel::fromJson(parse(R"({
        "benefit_summary_info":{"benefit_summary_info_list":[{"s":1},{"s":2}]},
        "benefit_detail_info":{"benefit_summary_info_list":[
            {"benefit_category":"주유","benefit_summary_simple":"리터당 60원",
             "benefit_category_details":"SK|GS","benefit_content_simple":"할인"},
            {"benefit_content_simple":"커피 10%"}]}})"));
    ASSERT_EQ(card.benefits.size(), 2);
    // benefitInfo() puts both halves back under their original keys, so the second benefit holds
    // summary {"s":2} and the second detail entry.
    EXPECT_EQ(
        dumpCompact(card.benefits[1].benefitInfo()),
        R"({"benefit_summary_info":{"s":2},"benefit_detail_info":{"benefit_content_simple":"커피 10%"}})");
    EXPECT_EQ(card.benefits[0].getCategory(), "주유");
    EXPECT_EQ(card.benefits[0].getSummary(), "리터당 60원");
    // Worked example: "SK|GS" becomes "SK, GS", then " 할인" is appended.
    EXPECT_EQ(card.benefits[0].getShortDescription(), "SK, GS 할인");
    // With no category details, the separating space is still written, which gives the leading
    // blank.
    EXPECT_EQ(card.benefits[1].getShortDescription(), " 커피 10%");
    EXPECT_EQ(card.benefits[1].getCategory(), "");
    // A default-built benefit has no details and no content, and gives an empty string with no
    // space.
    EXPECT_EQ(BenefitModel().getShortDescription(), "");
}

// One row of the getter table: the JSON of a card and the value each derived getter is expected to
// return for it.
struct GetterCase {
    const char* name;
    const char* json;
    bool canIssue;
    const char* issueState;
    const char* fee;
    QStringList brands;
    bool landscape;
    CardType type;
};

void PrintTo(const GetterCase& c, std::ostream* out) {
    *out << c.name;
}

class CardGetters : public ::testing::TestWithParam<GetterCase> {};

// Every getter is checked against one card read from the row's JSON, so a single row covers issue
// state, fee text, brands, image orientation and type together.
TEST_P(CardGetters, DeriveDisplayTexts) {
    const GetterCase& c = GetParam();
    const CardModel card = CardModel::fromJson(parse(c.json));
    EXPECT_EQ(card.canIssue(), c.canIssue);
    EXPECT_EQ(card.getIssueState(), QString::fromUtf8(c.issueState));
    EXPECT_EQ(card.getFormattedDomesticMembershipFee(), QString::fromUtf8(c.fee));
    EXPECT_EQ(card.getGlobalMembershipBrand(), c.brands);
    EXPECT_EQ(card.isLandscapeImage(), c.landscape);
    EXPECT_EQ(card.getCardType(), c.type);
}

// In these rows, issuable_flag "1" is issuable ("발급가능"), "0" is not ("발급불가"), and null or missing
// gives empty text. card_type "02" is check, "03" is hybrid, and "99" or missing is credit. Only
// "세로형" makes the image portrait. The fee text prefixes each fee it finds ("국내전용 ", "해외겸용 ") and
// joins them with ", ". Brands are split on "|" with empty parts dropped: "VISA||Mastercard|"
// gives VISA and Mastercard.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardGetters,
    ::testing::Values(
        GetterCase{"empty", "{}", false, "", "", {}, true, CardType::credit},
        GetterCase{"issuable_check",
                   R"({"issuable_flag":"1","card_type":"02","card_image_format":"가로형"})",
                   true,
                   "발급가능",
                   "",
                   {},
                   true,
                   CardType::check},
        GetterCase{"not_issuable_portrait_hybrid",
                   R"({"issuable_flag":"0","card_type":"03","card_image_format":"세로형"})",
                   false,
                   "발급불가",
                   "",
                   {},
                   false,
                   CardType::hybrid},
        GetterCase{"null_flag_unknown_type",
                   R"({"issuable_flag":null,"card_type":"99"})",
                   false,
                   "",
                   "",
                   {},
                   true,
                   CardType::credit},
        GetterCase{"both_fees_and_brands",
                   R"({"annual_fee_summary_info":{"brand_list":"VISA||Mastercard|",
                       "domestic_annual_fee":"1만원","overseas_annual_fee":"1.2만원"}})",
                   false,
                   "",
                   "국내전용 1만원, 해외겸용 1.2만원",
                   {"VISA", "Mastercard"},
                   true,
                   CardType::credit},
        GetterCase{"overseas_fee_only",
                   R"({"annual_fee_summary_info":{"overseas_annual_fee":"없음"}})",
                   false,
                   "",
                   "해외겸용 없음",
                   {},
                   true,
                   CardType::credit},
        GetterCase{
            "domestic_fee_only",
            R"({"annual_fee_summary_info":{"domestic_annual_fee":"5,000원","brand_list":"|AMEX"}})",
            false,
            "",
            "국내전용 5,000원",
            {"AMEX"},
            true,
            CardType::credit}),
    [](const auto& info) { return std::string(info.param.name); });

// getSummary returns keyword_hit_result.hit_content when a keyword hit is present, and falls back
// to title_benefit_summary otherwise. With no monthly_performance_min, the minimum-cost text is
// empty.
TEST(CardModel, SummaryPrefersTheKeywordHitDescription) {
    const char* hit = R"({"title_benefit_summary":"주유 할인","keyword_hit_info":{
        "input_keyword_hit_list":["카페"],"convert_keyword_hit_list":["커피"],
        "keyword_hit_result":{"hit_content":"커피 20% 할인"}}})";
    const CardModel card = CardModel::fromJson(parse(hit));
    EXPECT_EQ(card.getSummary(), "커피 20% 할인");
    EXPECT_EQ(card.keywordHitInfo.convertKeywordHitList, QStringList{"커피"});
    EXPECT_EQ(CardModel::fromJson(parse(R"({"title_benefit_summary":"주유 할인"})")).getSummary(),
              "주유 할인");
    EXPECT_EQ(card.getFormattedMinimumCostToGetBenefit(), "");
}

// The reader keeps only a prefix of a long input hit list, but it still type-checks every element,
// so a bad entry far past the cut fails the card.
TEST(CardModel, AHitListOfThousandsKeepsItsFirstWordsAndStillChecksTheRest) {
    Json words = Json::array();
    for (int i = 0; i < 2000; ++i) words.push_back("단어" + std::to_string(i));
    Json info = {{"input_keyword_hit_list", words},
                 {"convert_keyword_hit_list", Json::array({"커피"})},
                 {"keyword_hit_result", {{"hit_content", "커피 20% 할인"}}}};
    const CardModel card =
        CardModel::fromJson(parse(dumpCompact({{"keyword_hit_info", info}}).c_str()));
    const QStringList& kept = card.keywordHitInfo.inputKeywordHitList;
    // From the 2000 words read, indices 0 to 63 are kept, so the list runs from "단어0" to "단어63".
    ASSERT_EQ(kept.size(), 64);
    EXPECT_EQ(kept.first(), "단어0");
    EXPECT_EQ(kept.last(), "단어63");
    EXPECT_EQ(card.keywordHitInfo.convertKeywordHitList, QStringList{"커피"});
    // A word of another type past the kept ones still fails the reading.
    info["input_keyword_hit_list"].push_back(7);
    EXPECT_THROW(CardModel::fromJson(parse(dumpCompact({{"keyword_hit_info", info}}).c_str())),
                 JsonReadError);
}

// Equality compares only qd_card_id, qd_card_name and qd_card_company. a and b differ only in
// card_type and are equal; c has a different name and is not equal to a.
TEST(CardModel, EqualityUsesIdNameAndCompany) {
    const CardModel a = CardModel::fromJson(
        parse(R"({"qd_card_id":"1","qd_card_name":"N","qd_card_company":"C","card_type":"01"})"));
    const CardModel b = CardModel::fromJson(
        parse(R"({"qd_card_id":"1","qd_card_name":"N","qd_card_company":"C","card_type":"02"})"));
    const CardModel c = CardModel::fromJson(parse(R"({"qd_card_id":"1","qd_card_name":"M"})"));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
}

// The empty card is built in code with id "0" and a fixed company. It has no source document, so
// json() is empty while toJson() writes its fields with default values.
TEST(CardModel, EmptyCardAndItsJson) {
    const CardModel card = CardModel::getEmptyCard();
    EXPECT_EQ(card.qdCardId, "0");
    EXPECT_EQ(card.qdCardCompany, "현대카드");
    EXPECT_TRUE(card.benefits.isEmpty());
    // json() is the stored source object; a card that was never read has none, so it compares
    // equal to an empty object.
    EXPECT_EQ(ordered(card.json()), Json::object());
    EXPECT_EQ(
        dumpCompact(card.toJson()),
        R"({"qd_card_id":"0","qd_card_name":"","title_benefit_summary":"","card_image_url":"","card_page_url":"","keyword_hit_info":{"input_keyword_hit_list":[],"convert_keyword_hit_list":[],"keyword_hit_result":{}},"monthly_performance_min":"","qd_card_company":"현대카드"})");

    // For a card that was read, toJson() gives back the source object unchanged: the unknown key
    // "x" survives and no default fields are added.
    const char* text = R"({"x":1,"qd_card_id":"KB_1"})";
    EXPECT_EQ(CardModel::fromJson(parse(text)).toJson(), Json::parse(text));
}

// The text form is the enum name with the type as a prefix, dot-separated.
TEST(CardType, TextForm) {
    EXPECT_EQ(toString(CardType::credit), "CardType.credit");
    EXPECT_EQ(toString(CardType::check), "CardType.check");
    EXPECT_EQ(toString(CardType::hybrid), "CardType.hybrid");
}

// One row of the search-response table: whether reading succeeds, the expected qdCardIdCount, the
// number of cards, and whether a pagination map is present.
struct PageCase {
    const char* name;
    const char* json;
    bool readable;
    qint64 count;
    int cards;
    bool hasPagination;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class SearchResultReader : public ::testing::TestWithParam<PageCase> {};

// Unreadable answers must throw. For the others, the test checks the total count, the card count,
// and whether paginationInfo is non-empty.
TEST_P(SearchResultReader, ReadsOrFails) {
    const PageCase& c = GetParam();
    const SharedJson response = parse(c.json);
    if (!c.readable) {
        EXPECT_THROW(SearchResultModel::fromJson(response), JsonReadError);
        return;
    }
    const SearchResultModel page = SearchResultModel::fromJson(response);
    EXPECT_EQ(page.qdCardIdCount, c.count);
    EXPECT_EQ(page.cards.size(), c.cards);
    EXPECT_EQ(!page.paginationInfo.empty(), c.hasPagination);
}

// "result" must be an object: if it is missing, null, an array or text, reading fails. The count
// is taken only from an integer, so "7" and 7.0 give 0 while the pagination still counts as
// present. A search_results value that is not an array gives no cards, but a non-object element or
// a bad card fails the whole page.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchResultReader,
    ::testing::Values(
        // Without its "result" an answer is the back-end's failure, not an empty page.
        PageCase{"empty_object", "{}", false, 0, 0, false},
        PageCase{"null_result", R"({"result":null,"timestamp":1})", false, 0, 0, false},
        PageCase{"error_answer", R"({"error":{"code":"internal","message":"failure"}})", false, 0,
                 0, false},
        PageCase{"result_is_array", R"({"result":[]})", false, 0, 0, false},
        PageCase{"empty_result", R"({"result":{}})", true, 0, 0, false},
        PageCase{"no_cards", R"({"result":{"pagination_info":{"qd_card_id_count":0},
                     "search_results":[]}})",
                 true, 0, 0, true},
        PageCase{"count_as_string", R"({"result":{"pagination_info":{"qd_card_id_count":"7"}}})",
                 true, 0, 0, true},
        PageCase{"count_as_float", R"({"result":{"pagination_info":{"qd_card_id_count":7.0}}})",
                 true, 0, 0, true},
        PageCase{"results_not_array", R"({"result":{"search_results":{"a":1}}})", true, 0, 0,
                 false},
        PageCase{"element_not_object", R"({"result":{"search_results":[{},3]}})", false, 0, 0,
                 false},
        PageCase{"bad_card", R"({"result":{"search_results":[{"qd_card_id":1}]}})", false, 0, 0,
                 false},
        PageCase{"result_is_text", R"({"result":"x"})", false, 0, 0, false},
        PageCase{"two_cards",
                 R"({"result":{"pagination_info":{"qd_card_id_count":120,"next_page":"NP50"},
                     "search_result_count":2,"search_results":[{"qd_card_id":"A"},{"qd_card_id":"B"}]}})",
                 true, 120, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Cards keep the order of the answer, and the pagination map keeps its keys in received order,
// which the exact dump text checks.
TEST(SearchResultModel, KeepsCardOrderAndPaginationAsReceived) {
    const SearchResultModel page = SearchResultModel::fromJson(parse(
        R"({"result":{"pagination_info":{"next_page":"NP50","limit":50},
            "search_results":[{"qd_card_id":"B"},{"qd_card_id":"A"}]}})"));
    ASSERT_EQ(page.cards.size(), 2);
    EXPECT_EQ(page.cards[0].qdCardId, "B");
    EXPECT_EQ(page.cards[1].qdCardId, "A");
    EXPECT_EQ(dumpCompact(page.paginationInfo.map()), R"({"next_page":"NP50","limit":50})");
}

}  // namespace
}  // namespace quendra

namespace quendra {
namespace {

// The detail reader needs result.detail_results to be an array of card objects. A missing result,
// a string, a number element or a bad card field all throw.
TEST(CardDetailReader, NeedsAnArrayOfCardObjects) {
    struct Case {
        const char* json;
        int cards;  // -1: unreadable
    };
    // Each expectation streams c.json, so a failure names the input that caused it.
    for (const Case& c :
         {Case{R"({"result":{"detail_results":[{"qd_card_id":"A"},{"qd_card_id":"B"}]}})", 2},
          Case{R"({"result":{"detail_results":[]}})", 0}, Case{R"({})", -1},
          Case{R"({"result":{"detail_results":"none"}})", -1},
          Case{R"({"result":{"detail_results":[1]}})", -1},
          Case{R"({"result":{"detail_results":[{"card_name":7}]}})", -1}}) {
        const SharedJson response = parse(c.json);
        if (c.cards < 0) {
            EXPECT_THROW(readCardDetailResponse(response), JsonReadError) << c.json;
        } else {
            EXPECT_EQ(readCardDetailResponse(response).size(), c.cards) << c.json;
        }
    }
}

}  // namespace
}  // namespace quendra
