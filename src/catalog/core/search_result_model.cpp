/*
 * Turns a parsed search answer into one page. fromJson requires a result object, reads the total
 * count and pagination_info from it, and builds a CardModel for each element of search_results;
 * each card refers into the same parsed answer. PaginationInfo holds either a converted map or a
 * handle to the parsed pagination object. empty and nextPage read whichever of the two it has,
 * while map() converts the parsed object once and caches it in the mutable map_.
 */
#include "search_result_model.h"

#include <utility>

#include "null_safe_key_walker.h"

namespace quendra {

bool PaginationInfo::empty() const {
    if (map_) return map_->empty();
    // value_unsafe relies on the constructor's precondition that the parsed value is an object.
    return !parsed_ || parsed_->value().get_object().value_unsafe().size() == 0;
}

Json PaginationInfo::nextPage() const {
    if (map_) {
        const auto next = map_->find("next_page");
        return next == map_->end() ? Json() : *next;
    }
    if (!parsed_) return Json();
    const auto next = jsonread::member(parsed_->value(), "next_page");
    return next ? toOrderedJson(*next) : Json();
}

const Json& PaginationInfo::map() const {
    if (!map_) map_ = parsed_ ? toOrderedJson(parsed_->value()) : Json::object();
    return *map_;
}

Json& PaginationInfo::map() {
    // Calls the const overload so that map_ is filled first; edits through the returned reference
    // then land in the cache that empty, nextPage and later map calls read.
    std::as_const(*this).map();
    return *map_;
}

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
    // NullSafeKeyWalker lets a missing pagination_info through; the count then stays 0 and
    // paginationInfo stays the default empty map.
    const JsonElement pagination = NullSafeKeyWalker(result)["pagination_info"].value();
    if (const auto count = presentMember(pagination, "qd_card_id_count");
        count && jsonread::isInteger(*count)) {
        model.qdCardIdCount = jsonread::integerOf(*count);
    }
    if (NullSafeKeyWalker(pagination).map()) {
        model.paginationInfo = PaginationInfo(json.at(pagination));
    }

    const auto results = presentMember(result, "search_results");
    JsonArray list;
    // A missing or non-array search_results gives an empty page rather than an error, but a single
    // non-object element fails the whole page.
    if (!results || results->get_array().get(list) != simdjson::SUCCESS) return model;
    model.cards.reserve(qsizetype(list.size()));
    // i is used only to name the bad element's index in the error message.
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
