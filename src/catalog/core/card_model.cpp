/*
 * Reads a card from one object inside a shared parsed answer. readFields walks the object once
 * through presentMembers, checks the type of every text member, decodes the few fields stored as
 * strings, and pairs each benefit summary with the detail item at the same index. The other
 * display texts are decoded on each call from the kept object, so copies of a card share the
 * answer rather than strings. fromJson sets the object and then reads it. getEmptyCard builds a
 * card with no object, so its derived getters fall back to empty or default results.
 */
#include "card_model.h"

#include <array>
#include <string>
#include <unordered_map>

#include "null_safe_key_walker.h"

namespace quendra {

namespace {

// Turns any member into display text: a string gives its content, any other JSON type gives its
// compact JSON form, and an absent or null member gives "".
QString memberText(JsonElement object, std::string_view key) {
    const auto member = presentMember(object, key);
    if (!member) return {};
    return member->is_string() ? jsonread::textOf(*member) : displayText(compactText(*member));
}

// Matches only a present string equal to text, so the number 1 never equals "1".
bool isText(const std::optional<JsonElement>& value, std::string_view text) {
    return value && value->is_string() && jsonread::stringOf(*value) == text;
}

}  // namespace

CardModel::CardModel() = default;

namespace {

// The members a card is read from, found in one pass over its object.
enum Member {
    kKeywordHitInfo,
    kQdCardId,
    kQdCardName,
    kCardName,
    kTitleBenefitSummary,
    kCardImageUrl,
    kCardPageUrl,
    kMonthlyPerformanceMin,
    kQdCardCompany,
    kBenefitSummaryInfo,
    kBenefitDetailInfo,
    kMemberCount
};
constexpr std::array<std::string_view, kMemberCount> kMemberKeys = {
    "keyword_hit_info",      "qd_card_id",
    "qd_card_name",          "card_name",
    "title_benefit_summary", "card_image_url",
    "card_page_url",         "monthly_performance_min",
    "qd_card_company",       "benefit_summary_info",
    "benefit_detail_info"};

// The keys' lengths all differ: a member's key length names the one key it
// can be (kMemberCount where none).
constexpr std::size_t kLongestKey = 23;
// Evaluated at compile time into a table from key length to key index. For example, "card_name"
// has 9 characters, so kMemberOfLength[9] is kCardName. Reaching the throw during constant
// evaluation makes a duplicate or over-long key a compile error rather than a run-time fault.
constexpr std::array<std::size_t, kLongestKey + 1> kMemberOfLength = [] {
    std::array<std::size_t, kLongestKey + 1> members{};
    members.fill(kMemberCount);
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        if (kMemberKeys[i].size() > kLongestKey || members[kMemberKeys[i].size()] != kMemberCount)
            throw "member keys must have distinct lengths up to kLongestKey";
        members[kMemberKeys[i].size()] = i;
    }
    return members;
}();

// Like presentMember for each key (the first of equal keys; null is absent),
// but a card of forty members is walked once instead of once per key.
std::array<std::optional<JsonElement>, kMemberCount> presentMembers(JsonElement object) {
    std::array<std::optional<JsonElement>, kMemberCount> found;
    std::array<bool, kMemberCount> seen{};
    const JsonObject members = object.get_object().value_unsafe();
    for (const auto field : members) {
        // A longer key would index past the table, and it can match no member anyway.
        if (field.key.size() > kLongestKey) continue;
        const std::size_t i = kMemberOfLength[field.key.size()];
        // A length match narrows the key to one candidate, but the full comparison is still
        // needed: "card_type" also has 9 characters and lands on kCardName's slot.
        if (i == kMemberCount || seen[i] || field.key != kMemberKeys[i]) continue;
        if (!field.value.is_null()) found[i] = field.value;
        // A key is marked seen even when its value is null, so a later duplicate never replaces
        // the first occurrence.
        seen[i] = true;
    }
    return found;
}

// readText of a member found by presentMembers.
QString textOf(const std::optional<JsonElement>& value, std::string_view key) {
    // An absent or null member gives ""; a present value of another type fails through
    // jsonread::fail.
    if (!value) return {};
    if (!value->is_string()) jsonread::fail(key, "a string");
    return jsonread::textOf(*value);
}

// A member read later must be a text when present.
void requireText(const std::optional<JsonElement>& value, std::string_view key) {
    if (value && !value->is_string()) jsonread::fail(key, "a string");
}

// readFullText of a member found by presentMembers.
QString fullTextOf(const std::optional<JsonElement>& value, std::string_view key) {
    if (!value) return {};
    if (!value->is_string()) jsonread::fail(key, "a string");
    const std::string_view text = jsonread::stringOf(*value);
    // The size bounds the conversion, because a string_view carries no terminator.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A company or a spending condition is one of a few texts that repeat on
// every page: the copies share one string instead of each decoding its own.
QString sharedTextOf(const std::optional<JsonElement>& value, std::string_view key) {
    if (!value) return {};
    if (!value->is_string()) jsonread::fail(key, "a string");
    const std::string_view text = jsonread::stringOf(*value);
    constexpr std::size_t kLongestShared = 64;
    constexpr std::size_t kMostShared = 256;
    // Texts over 64 bytes skip the cache and are decoded each time.
    if (text.size() > kLongestShared) return jsonread::textOf(*value);
    // One map per thread, so threads reading pages at the same time never share it.
    thread_local std::unordered_map<std::string, QString> known;
    // A hit returns a QString that shares the cached data through Qt's implicit sharing.
    if (auto it = known.find(std::string(text)); it != known.end()) return it->second;
    // At 256 entries the whole map is cleared rather than evicting single entries, which keeps it
    // bounded.
    if (known.size() >= kMostShared) known.clear();
    return known.emplace(std::string(text), jsonread::textOf(*value)).first->second;
}

}  // namespace

void CardModel::readFields() {
    const JsonElement object = json_.value();
    // Checked first because presentMembers reads the object through value_unsafe, without a type
    // check.
    if (!object.is_object()) {
        throw JsonReadError(std::string("a card is a ") + typeName(object) +
                            ", expected an object");
    }
    const auto found = presentMembers(object);
    const auto text = [&found](Member member) {
        return textOf(found[member], kMemberKeys[member]);
    };
    if (const auto& hit = found[kKeywordHitInfo]) {
        keywordHitInfo = SearchResultContextModel::fromJson(json_.at(*hit));
    }
    qdCardId = text(kQdCardId);
    // qd_card_name is used when it is present and not null. Otherwise card_name is used, so
    // {"card_name":"X"} gives "X"; with neither key the name is "".
    qdCardName = found[kQdCardName] ? text(kQdCardName) : text(kCardName);
    // Only the type is checked now. titleBenefitSummary decodes the text on demand, so a wrong
    // type fails here rather than later in a getter.
    requireText(found[kTitleBenefitSummary], "title_benefit_summary");
    cardImageUrl = fullTextOf(found[kCardImageUrl], "card_image_url");
    requireText(found[kCardPageUrl], "card_page_url");
    monthlyPerformanceMin = sharedTextOf(found[kMonthlyPerformanceMin], "monthly_performance_min");
    qdCardCompany = sharedTextOf(found[kQdCardCompany], "qd_card_company");

    if (!found[kBenefitSummaryInfo]) return;
    // Both lists are walked from the members found above, not looked up again
    // among the card's forty.
    const JsonElement summaries =
        NullSafeKeyWalker(*found[kBenefitSummaryInfo])["benefit_summary_info_list"].value();
    JsonArray summaryList;
    if (summaries.get_array().get(summaryList) != simdjson::SUCCESS) {
        // An empty object in place of the list means the card has no benefits; any other non-array
        // value fails.
        if (summaries.is_object() && summaries.get_object().value_unsafe().size() == 0)
            return;  // no list at all
        throw JsonReadError("benefit_summary_info.benefit_summary_info_list is not an array");
    }
    const std::size_t count = summaryList.size();
    // An empty summary list returns before any detail list is required.
    if (count == 0) return;
    JsonArray detailList;
    const bool listed = found[kBenefitDetailInfo] &&
                        NullSafeKeyWalker(*found[kBenefitDetailInfo])["benefit_summary_info_list"]
                                .value()
                                .get_array()
                                .get(detailList) == simdjson::SUCCESS;
    // Extra detail items are ignored: 3 summaries with 4 details give 3 benefits, while 3
    // summaries with 2 details throw.
    if (!listed || detailList.size() < count) {
        throw JsonReadError("card " + qdCardId.toStdString() + " has " + std::to_string(count) +
                            " benefit summaries but fewer detail items");
    }
    // The items stay in the card's parsed answer; the benefits share it.
    benefits.reserve(qsizetype(count));
    // The detail iterator advances in step with the summaries; the size check above keeps it
    // inside detailList.
    auto detail = detailList.begin();
    for (const JsonElement summary : summaryList) {
        benefits.append(BenefitModel(json_.at(summary), json_.at(*detail)));
        ++detail;
    }
}

CardModel CardModel::fromJson(const SharedJson& object) {
    CardModel card;
    card.json_ = object;
    card.readFields();
    return card;
}

CardModel CardModel::getEmptyCard() {
    CardModel card;
    // The placeholder has no object, so the derived getters give their defaults.
    card.qdCardId = QStringLiteral("0");
    card.qdCardCompany = QStringLiteral("현대카드");
    return card;
}

Json CardModel::toJson() const {
    const auto id = presentMember(json_, "qd_card_id");
    // A card whose object has a non-empty string id is written as that object in insertion order.
    // Otherwise, including an id of "", the object below is assembled from the fields.
    if (id && id->is_string() && !jsonread::stringOf(*id).empty()) return toOrderedJson(json_);
    Json object = Json::object();
    object["qd_card_id"] = qdCardId.toStdString();
    object["qd_card_name"] = qdCardName.toStdString();
    object["title_benefit_summary"] = titleBenefitSummary().toStdString();
    object["card_image_url"] = cardImageUrl.toStdString();
    object["card_page_url"] = cardPageUrl().toStdString();
    object["keyword_hit_info"] = keywordHitInfo.toJson();
    object["monthly_performance_min"] = monthlyPerformanceMin.toStdString();
    object["qd_card_company"] = qdCardCompany.toStdString();
    return object;
}

QString CardModel::titleBenefitSummary() const {
    return readText(json_, "title_benefit_summary");
}

QString CardModel::cardPageUrl() const {
    return readFullText(json_, "card_page_url");
}

bool CardModel::canIssue() const {
    return isText(presentMember(json_, "issuable_flag"), "1");
}

QString CardModel::getIssueState() const {
    const auto flag = presentMember(json_, "issuable_flag");
    if (!flag) return {};
    // Any present flag other than the string "1", for example the number 1 or "0", gives "발급불가".
    return isText(flag, "1") ? QStringLiteral("발급가능") : QStringLiteral("발급불가");
}

QString CardModel::getFormattedDomesticMembershipFee() const {
    const auto fees = presentMember(json_, "annual_fee_summary_info");
    if (!fees) return {};
    QStringList parts;
    // Each fee part appears only when its member is present and not null; a non-string fee is
    // shown as its compact JSON text.
    if (presentMember(*fees, "domestic_annual_fee")) {
        parts.append(QStringLiteral("국내전용 ") + memberText(*fees, "domestic_annual_fee"));
    }
    if (presentMember(*fees, "overseas_annual_fee")) {
        parts.append(QStringLiteral("해외겸용 ") + memberText(*fees, "overseas_annual_fee"));
    }
    return parts.join(QStringLiteral(", "));
}

QStringList CardModel::getGlobalMembershipBrand() const {
    const auto fees = presentMember(json_, "annual_fee_summary_info");
    if (!fees) return {};
    // brand_list is a single "|"-separated text: "A||B|" gives ["A","B"], and an absent list gives
    // an empty list.
    return memberText(*fees, "brand_list").split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString CardModel::getFormattedMinimumCostToGetBenefit() const {
    // Read again from the object instead of the monthlyPerformanceMin field; for a string member
    // both give jsonread::textOf of it.
    return memberText(json_, "monthly_performance_min");
}

bool CardModel::isLandscapeImage() const {
    const auto format = presentMember(json_, "card_image_format");
    // An absent or null format counts as landscape; any other value must be exactly "가로형".
    return !format || isText(format, "가로형");
}

CardType CardModel::getCardType() const {
    const auto type = presentMember(json_, "card_type");
    // Only the exact strings "02" and "03" select check and hybrid. Anything else, including an
    // absent type or the number 2, falls back to credit.
    if (isText(type, "02")) return CardType::check;
    if (isText(type, "03")) return CardType::hybrid;
    return CardType::credit;
}

QString CardModel::getSummary() const {
    const QString description = keywordHitInfo.getKeywordMatchDescription();
    return description.isEmpty() ? titleBenefitSummary() : description;
}

}  // namespace quendra
