/*
 * Loads the card catalogue once at construction into Entry records, each with its fee, monthly
 * performance, benefit types and search text precomputed. search validates the request, then
 * filters the cards in file order by company, type, benefit, fee, performance and issuable flag.
 * It matches keywords and their synonyms against each card's search text and returns one page of
 * hits, marked by an offset token. detail looks cards up by id. Both pass cards through present,
 * which prefixes the origin to root-relative addresses.
 */
#include "catalog.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace sample {

namespace {

constexpr int kDefaultLimit = 50;
// Cap on pagination_info.limit; when the limit is absent, 50 is used.
constexpr int kMaxLimit = 100;
const std::string kAll = "전체";
// A page token is this prefix followed by the decimal index of the next hit, for example "NP50".
const std::string kNextPagePrefix = "NP";

Json readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON yields a discarded value instead of throwing, and that
    // value is turned into a runtime_error naming the file.
    Json value = Json::parse(text.str(), nullptr, false);
    if (value.is_discarded()) throw std::runtime_error(path + " is not valid JSON");
    return value;
}

// Returns a reference to a static null for non-objects and missing keys, so chains such as
// member(member(...)) never throw and callers only test the kind of value.
const Json& member(const Json& object, const char* key) {
    static const Json null;
    if (!object.is_object()) return null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

// Non-string values such as numbers or null read as empty text.
std::string text(const Json& object, const char* key) {
    const Json& value = member(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The texts of a list member, or nullopt for ["전체"] (no filter).
std::optional<std::set<std::string>> filterList(const Json& search, const char* key) {
    const Json& list = member(search, key);
    if (list.is_null()) return std::nullopt;
    if (!list.is_array()) throw BadRequest{std::string(key) + " must be an array"};
    std::set<std::string> values;
    for (const Json& value : list) {
        if (!value.is_string()) throw BadRequest{std::string(key) + " must hold strings"};
        if (value == kAll) return std::nullopt;
        values.insert(value.get<std::string>());
    }
    if (values.empty()) return std::nullopt;
    return values;
}

// A missing value gives the fallback, a non-integer such as 1.5 is rejected, and negative integers
// are accepted.
long long amount(const Json& search, const char* key, long long fallback) {
    const Json& value = member(search, key);
    if (value.is_null()) return fallback;
    if (!value.is_number_integer()) throw BadRequest{std::string(key) + " must be an integer"};
    return value.get<long long>();
}

// Three known labels map to the two-digit codes compared against card_type. Any other label passes
// through unchanged, so a request may also send the code itself.
std::string cardTypeCode(const std::string& label) {
    if (label == "신용") return "01";
    if (label == "체크") return "02";
    if (label == "하이브리드") return "03";
    return label;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains from cannot loop.
    // For example, "a|b|c" with "|" replaced by ", " gives "a, b, c".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

// Digits accumulate across commas, characters before the first digit are skipped, and the first
// other character after a digit ends the number. "30만원" reads 30, and because the unit suffix
// appears anywhere in the text the value is multiplied to 300000. Text with no digits gives 0.
long long parseWon(const std::string& text) {
    long long value = 0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            digits = true;
        } else if (c != ',' && digits) {
            break;
        }
    }
    if (!digits) return 0;
    return text.find("만원") != std::string::npos ? value * 10000 : value;
}

Catalog::Catalog(const std::string& dataDir) {
    // A missing or non-array "cards" member is reported as a runtime_error.
    const Json cards = member(readFile(dataDir + "/cards.json"), "cards");
    if (!cards.is_array()) throw std::runtime_error("cards.json has no \"cards\" array");
    for (const Json& card : cards) {
        Entry entry;
        entry.card = card;
        const Json& fees = member(card, "annual_fee_summary_info");
        // Fee text that cannot be parsed counts as 0, so such a card passes any maximum-fee filter
        // and fails any positive minimum.
        entry.annualFee = parseWon(text(fees, "domestic_annual_fee"));
        entry.monthlyPerformance = parseWon(text(card, "monthly_performance_min"));
        // Fields are joined with newlines, and each benefit's texts are appended below, so keyword
        // search runs over one string per card.
        entry.searchText = text(card, "qd_card_name") + "\n" + text(card, "qd_card_company") +
                           "\n" + text(card, "title_benefit_summary");
        const Json& details =
            member(member(card, "benefit_detail_info"), "benefit_summary_info_list");
        if (details.is_array()) {
            for (const Json& detail : details) {
                entry.benefitTypes.push_back(text(detail, "benefit_type"));
                for (const char* key : {"benefit_category", "benefit_summary_simple",
                                        "benefit_category_details", "benefit_content_simple"}) {
                    entry.searchText += "\n" + text(detail, key);
                }
            }
        }
        // With a duplicate id the later card wins in byId_, so card() and detail return it, while
        // search still lists both.
        byId_[text(card, "qd_card_id")] = cards_.size();
        cards_.push_back(std::move(entry));
    }
    const Json synonyms = member(readFile(dataDir + "/keywords.json"), "synonyms");
    // A missing synonyms member iterates as empty. A non-string term throws nlohmann's type error
    // out of the constructor.
    for (const auto& [keyword, terms] : synonyms.items()) {
        for (const Json& term : terms) synonyms_[keyword].push_back(term.get<std::string>());
    }
}

const Json* Catalog::card(const std::string& id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &cards_[it->second].card;
}

// The keyword itself comes first, followed by its synonyms in file order with duplicates dropped;
// an unknown keyword yields only itself.
std::vector<std::string> Catalog::termsFor(const std::string& keyword) const {
    std::vector<std::string> terms{keyword};
    if (const auto it = synonyms_.find(keyword); it != synonyms_.end()) {
        for (const std::string& term : it->second) {
            if (std::find(terms.begin(), terms.end(), term) == terms.end()) terms.push_back(term);
        }
    }
    return terms;
}

Json Catalog::present(const Entry& entry, const std::string& origin) const {
    Json card = entry.card;
    for (const char* key : {"card_image_url", "card_page_url"}) {
        const std::string path = text(card, key);
        if (!path.empty() && path.front() == '/') card[key] = origin + path;
    }
    return card;
}

Json Catalog::search(const Json& body, const std::string& origin) const {
    const Json& search = member(body, "card_search_info");
    if (!search.is_object()) throw BadRequest{"card_search_info must be an object"};
    const Json& pagination = member(body, "pagination_info");
    if (!pagination.is_object()) throw BadRequest{"pagination_info must be an object"};

    const auto companies = filterList(search, "card_company_list");
    const auto cardTypes = filterList(search, "card_type_list");
    const auto benefitTypes = filterList(search, "benefit_type_list");
    const long long minFee = amount(search, "min_annual_fee", 0);
    // The 999999999 defaults leave the fee ceiling and the performance ceiling effectively open.
    const long long maxFee = amount(search, "max_annual_fee", 999999999);
    const long long maxPerformance = amount(search, "monthly_perf_amount", 999999999);
    // Only the exact text "1" turns the filter on.
    const bool issuableOnly = text(search, "issuable_flag") == "1";
    std::vector<std::string> keywords;
    const Json& keywordList = member(search, "keyword_list");
    if (!keywordList.is_null() && !keywordList.is_array()) {
        throw BadRequest{"keyword_list must be an array"};
    }
    if (keywordList.is_array()) {
        for (const Json& keyword : keywordList) {
            if (!keyword.is_string()) throw BadRequest{"keyword_list must hold strings"};
            // Empty keywords are dropped because find("") matches every card.
            if (!keyword.get<std::string>().empty()) keywords.push_back(keyword.get<std::string>());
        }
    }

    long long limit = kDefaultLimit;
    if (const Json& value = member(pagination, "limit"); !value.is_null()) {
        if (!value.is_number_integer() || value.get<long long>() < 1 ||
            value.get<long long>() > kMaxLimit) {
            throw BadRequest{"pagination_info.limit must be an integer from 1 to 100"};
        }
        limit = value.get<long long>();
    }
    std::size_t offset = 0;
    const std::string nextPage = text(pagination, "next_page");
    // The token must be the prefix followed by 1 to 6 digits. The six-digit cap keeps stoul in
    // range, so "NP120" gives offset 120. An offset past the last hit yields an empty page.
    if (!nextPage.empty()) {
        const std::string digits =
            nextPage.substr(std::min(nextPage.size(), kNextPagePrefix.size()));
        if (nextPage.rfind(kNextPagePrefix, 0) != 0 || digits.empty() ||
            digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) {
            throw BadRequest{"pagination_info.next_page is not a page token of this server"};
        }
        offset = std::stoul(digits);
    }

    struct Hit {
        const Entry* entry;
        Json info;
    };
    std::vector<Hit> hits;
    for (const Entry& entry : cards_) {
        if (companies && !companies->count(text(entry.card, "qd_card_company"))) continue;
        if (cardTypes) {
            bool typeMatches = false;
            // The card matches when the code of any requested label equals its card_type.
            for (const std::string& label : *cardTypes) {
                typeMatches |= cardTypeCode(label) == text(entry.card, "card_type");
            }
            if (!typeMatches) continue;
        }
        // The card passes when any of its benefit types is among the requested ones.
        if (benefitTypes &&
            std::none_of(entry.benefitTypes.begin(), entry.benefitTypes.end(),
                         [&](const std::string& t) { return benefitTypes->count(t); })) {
            continue;
        }
        if (entry.annualFee < minFee || entry.annualFee > maxFee) continue;
        if (entry.monthlyPerformance > maxPerformance) continue;
        if (issuableOnly && text(entry.card, "issuable_flag") != "1") continue;

        Json input = Json::array();
        Json converted = Json::array();
        // A keyword hits when it or any synonym occurs as a byte substring of the search text.
        // converted collects the distinct matching terms across all keywords, and input lists the
        // keywords that hit.
        for (const std::string& keyword : keywords) {
            bool hit = false;
            for (const std::string& term : termsFor(keyword)) {
                if (entry.searchText.find(term) == std::string::npos) continue;
                hit = true;
                if (std::find(converted.begin(), converted.end(), term) == converted.end()) {
                    converted.push_back(term);
                }
            }
            if (hit) input.push_back(keyword);
        }
        // When keywords are given, a card needs only one of them to hit, not all.
        if (!keywords.empty() && input.empty()) continue;

        Json result = Json::object();
        const Json& details =
            member(member(entry.card, "benefit_detail_info"), "benefit_summary_info_list");
        if (!converted.empty() && details.is_array()) {
            // A benefit named by its summary or places describes the match best;
            // one whose conditions merely mention the word comes second.
            for (const bool inConditions : {false, true}) {
                for (const Json& detail : details) {
                    const std::string summary = text(detail, "benefit_summary_simple");
                    const std::string where =
                        replaceAll(text(detail, "benefit_category_details"), "|", ", ");
                    std::string searched = summary + " " + where;
                    if (inConditions) searched += " " + text(detail, "benefit_content_simple");
                    const bool mentions =
                        std::any_of(converted.begin(), converted.end(), [&](const Json& t) {
                            return searched.find(t.get<std::string>()) != std::string::npos;
                        });
                    if (mentions) {
                        result["hit_content"] = summary + " - " + where;
                        result["hit_category"] = text(detail, "benefit_category");
                        break;
                    }
                }
                // Stops after the first pass that found a benefit, so a summary match is never
                // replaced by a conditions match.
                if (!result.empty()) break;
            }
        }
        Json info = Json::object();
        info["input_keyword_hit_list"] = std::move(input);
        info["convert_keyword_hit_list"] = std::move(converted);
        info["keyword_hit_result"] = std::move(result);
        hits.push_back({&entry, std::move(info)});
    }

    // The id list covers every hit, not just the current page.
    Json ids = Json::array();
    for (const Hit& hit : hits) ids.push_back(text(hit.entry->card, "qd_card_id"));
    Json results = Json::array();
    // Example: 120 hits, offset 100 and limit 50 give end 120, so the page holds hits 100 to 119
    // and next_page is empty.
    const std::size_t end = std::min(hits.size(), offset + std::size_t(limit));
    for (std::size_t i = offset; i < end; ++i) {
        Json card = present(*hits[i].entry, origin);
        card["keyword_hit_info"] = hits[i].info;
        results.push_back(std::move(card));
    }
    Json page = Json::object();
    page["qd_card_id_list"] = std::move(ids);
    // A token is issued only while hits remain; with 120 hits, offset 0 and limit 50, next_page is
    // "NP50".
    page["next_page"] = end < hits.size() ? kNextPagePrefix + std::to_string(end) : std::string();
    page["limit"] = limit;
    page["qd_card_id_count"] = hits.size();
    Json result = Json::object();
    result["pagination_info"] = std::move(page);
    result["search_result_count"] = results.size();
    result["search_results"] = std::move(results);
    Json response = Json::object();
    response["result"] = std::move(result);
    return response;
}

Json Catalog::detail(const Json& body, const std::string& origin) const {
    const Json& ids = member(member(body, "card_info"), "qd_card_id_list");
    if (!ids.is_array()) throw BadRequest{"card_info.qd_card_id_list must be an array"};
    Json results = Json::array();
    // Results follow the request's order, unknown ids are skipped without error, and a repeated id
    // is returned again.
    for (const Json& id : ids) {
        if (!id.is_string()) throw BadRequest{"card ids must be strings"};
        if (const auto it = byId_.find(id.get<std::string>()); it != byId_.end()) {
            results.push_back(present(cards_[it->second], origin));
        }
    }
    Json result = Json::object();
    result["detail_results"] = std::move(results);
    Json response = Json::object();
    response["result"] = std::move(result);
    return response;
}

}  // namespace sample
