// The context of one search request, from which its body and cache key are made.
#pragma once

#include <QString>

#include "json.h"

namespace quendra {

class SearchContextManager;

class SearchContextModel {
public:
    static constexpr int kPageSize = 50;

    bool shouldLoadNext = false;
    int limit = kPageSize;
    QString keyword;

    // The search request body. For a next page it reuses the last page's
    // pagination object, setting its "limit" to 50 in place.
    Json toJson();
    // "keyword:" + keyword + "|" + selected options + "|" + next-page part.
    QString getCacheKey() const;

    SearchContextManager& manager() const { return *manager_; }

private:
    friend class SearchContextManager;
    explicit SearchContextModel(SearchContextManager& manager) : manager_(&manager) {}
    SearchContextManager* manager_;
};

}  // namespace quendra
