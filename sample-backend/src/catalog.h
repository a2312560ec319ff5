// The sample catalogue: cards and keyword synonyms from the data folder, and
// the search and detail answers built from them.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sample {

using Json = nlohmann::ordered_json;

// A request the catalogue cannot answer (answered 400).
struct BadRequest {
    std::string message;
};

class Catalog {
public:
    // Reads cards.json and keywords.json; throws std::runtime_error.
    explicit Catalog(const std::string& dataDir);

    std::size_t size() const { return cards_.size(); }
    const Json* card(const std::string& id) const;

    // origin ("http://host:port") makes image and page addresses absolute.
    // Throws BadRequest.
    Json search(const Json& body, const std::string& origin) const;
    Json detail(const Json& body, const std::string& origin) const;

private:
    struct Entry {
        Json card;
        long long annualFee = 0;
        long long monthlyPerformance = 0;
        std::vector<std::string> benefitTypes;
        std::string searchText;  // name, company, summary and benefit texts
    };
    Json present(const Entry& entry, const std::string& origin) const;
    std::vector<std::string> termsFor(const std::string& keyword) const;

    std::vector<Entry> cards_;
    std::map<std::string, std::size_t> byId_;
    std::map<std::string, std::vector<std::string>> synonyms_;
};

// "15,000원" -> 15000, "30만원" -> 300000, "없음" -> 0.
long long parseWon(const std::string& text);

}  // namespace sample
