#include "search_result_model.h"

#include "null_safe_key_walker.h"

namespace quendra {

SearchResultModel SearchResultModel::fromJson(const SharedJson& json) {
    const JsonElement response = json.value();
    SearchResultModel model;
    // An answer without its result is the back-end's failure (an "error"
    // object sent with status 200), not an empty page.
    const auto found = presentMember(response, "result");
    if (!found || !found->is_object()) {
        throw JsonReadError(std::string("the search answer has no \"result\" object") +
                            (presentMember(response, "error") ? " but an \"error\"" : ""));
    }
    const JsonElement result = *found;
    const JsonElement pagination = NullSafeKeyWalker(result)["pagination_info"].value();
    if (const auto count = presentMember(pagination, "qd_card_id_count");
        count && jsonread::isInteger(*count)) {
        model.qdCardIdCount = jsonread::integerOf(*count);
    }
    if (NullSafeKeyWalker(pagination).map()) model.paginationInfo = toOrderedJson(pagination);

    const auto results = presentMember(result, "search_results");
    JsonArray list;
    if (!results || results->get_array().get(list) != simdjson::SUCCESS) return model;
    model.cards.reserve(qsizetype(list.size()));
    std::size_t i = 0;
    for (const JsonElement card : list) {
        if (!card.is_object()) {
            throw JsonReadError("search_results[" + std::to_string(i) + "] is a " + typeName(card) +
                                ", expected a card object");
        }
        model.cards.append(CardModel::fromJson(json.at(card)));
        ++i;
    }
    return model;
}

}  // namespace quendra
