// One page of search results.
#pragma once

#include <QList>

#include "card_model.h"
#include "json_dom.h"

namespace quendra {

class SearchResultModel {
public:
    // Matching cards over all pages ("qd_card_id_count" when an integer, else 0).
    qint64 qdCardIdCount = 0;
    // They share the parsed answer.
    QList<CardModel> cards;
    // Sent back with the request for the next page.
    Json paginationInfo = Json::object();

    // A missing "pagination_info" or "search_results" is empty; an answer
    // without a "result" object, or a card that cannot be read, fails the page.
    static SearchResultModel fromJson(const SharedJson& response);
};

}  // namespace quendra
