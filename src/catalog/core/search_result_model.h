// One page of search results.
#pragma once

#include <QList>
#include <optional>

#include "card_model.h"
#include "json_dom.h"

namespace quendra {

// A page's "pagination_info" map. A page read from an answer keeps the parsed
// object and converts it to a map only when the map is asked for (a next-page
// request sends it back): it may list every matching card id, and reading a
// page should not copy that list.
class PaginationInfo {
public:
    // The empty map.
    PaginationInfo() = default;
    PaginationInfo(Json map) : map_(std::move(map)) {}
    // object must be a JSON object.
    explicit PaginationInfo(SharedJson object) : parsed_(std::move(object)) {}

    bool empty() const;
    // The "next_page" member (null when absent).
    Json nextPage() const;
    // The map itself; changes to it are kept.
    Json& map();
    const Json& map() const;

private:
    std::optional<SharedJson> parsed_;
    mutable std::optional<Json> map_;
};

class SearchResultModel {
public:
    // Matching cards over all pages ("qd_card_id_count" when an integer, else 0).
    qint64 qdCardIdCount = 0;
    // They share the parsed answer.
    QList<CardModel> cards;
    // Sent back with the request for the next page.
    PaginationInfo paginationInfo;

    // A missing "pagination_info" or "search_results" is empty; an answer
    // without a "result" object, or a card that cannot be read, fails the page.
    static SearchResultModel fromJson(const SharedJson& response);
};

}  // namespace quendra
