/*
 * Walks the answer's detail array and builds one card per object element; each card keeps a view
 * into the shared answer.
 */
#include "card_detail_reader.h"

#include "null_safe_key_walker.h"

namespace quendra {

QList<CardModel> readCardDetailResponse(const SharedJson& response) {
    NullSafeKeyWalker walker(response);
    JsonArray results;
    if (walker["result"]["detail_results"].value().get_array().get(results) != simdjson::SUCCESS) {
        throw JsonReadError("the card-detail answer has no \"result\".\"detail_results\" array");
    }
    QList<CardModel> cards;
    cards.reserve(qsizetype(results.size()));
    // Counted only so that the error can name the offending element, for example
    // detail_results[2].
    std::size_t i = 0;
    for (const JsonElement card : results) {
        if (!card.is_object()) {
            throw JsonReadError("detail_results[" + std::to_string(i) + "] is a " + typeName(card) +
                                ", expected a card object");
        }
        cards.append(CardModel::fromJson(response.at(card)));
        ++i;
    }
    return cards;
}

}  // namespace quendra
