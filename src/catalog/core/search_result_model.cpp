#include "search_result_model.h"

#include "null_safe_key_walker.h"

namespace quendra {

template <typename J>
SearchResultModel SearchResultModel::read(J&& response) {
    SearchResultModel model;
    // An answer without its result is the back-end's failure (an "error"
    // object sent with status 200), not an empty page.
    const Json* found = presentMember(response, "result");
    if (!found || !found->is_object()) {
        throw JsonReadError(std::string("the search answer has no \"result\" object") +
                            (presentMember(response, "error") ? " but an \"error\"" : ""));
    }
    NullSafeKeyWalker result(response);
    result["result"];
    const Json& pagination = NullSafeKeyWalker(result.value())["pagination_info"].value();
    if (const Json* count = presentMember(pagination, "qd_card_id_count");
        count && count->is_number_integer()) {
        model.qdCardIdCount = count->get<qint64>();
    }
    if (pagination.is_object() && !pagination.empty()) model.paginationInfo = pagination;

    const Json* results = presentMember(result.value(), "search_results");
    if (!results || !results->is_array()) return model;
    model.cards.reserve(qsizetype(results->size()));
    for (std::size_t i = 0; i < results->size(); ++i) {
        const Json& card = (*results)[i];
        if (!card.is_object()) {
            throw JsonReadError("search_results[" + std::to_string(i) + "] is a " +
                                card.type_name() + ", expected a card object");
        }
        if constexpr (std::is_const_v<std::remove_reference_t<J>>) {
            model.cards.append(CardModel::fromJson(card));
        } else {
            model.cards.append(CardModel::fromJson(std::move(const_cast<Json&>(card))));
        }
    }
    return model;
}

SearchResultModel SearchResultModel::fromJson(const Json& response) {
    return read(response);
}

SearchResultModel SearchResultModel::fromJson(Json&& response) {
    return read(response);
}

}  // namespace quendra
