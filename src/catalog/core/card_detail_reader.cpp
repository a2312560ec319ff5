#include "card_detail_reader.h"

#include "null_safe_key_walker.h"

namespace quendra {

QList<CardModel> readCardDetailResponse(const Json& response) {
    NullSafeKeyWalker walker(response);
    const Json& results = walker["result"]["detail_results"].value();
    if (!results.is_array()) {
        throw JsonReadError("the card-detail answer has no \"result\".\"detail_results\" array");
    }
    QList<CardModel> cards;
    cards.reserve(qsizetype(results.size()));
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!results[i].is_object()) {
            throw JsonReadError("detail_results[" + std::to_string(i) + "] is a " +
                                results[i].type_name() + ", expected a card object");
        }
        cards.append(CardModel::fromJson(results[i]));
    }
    return cards;
}

}  // namespace quendra
