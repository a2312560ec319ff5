// Where a search keyword hit a card: the words as typed, the words as matched
// (highlighted on screen) and the back-end's description of the hit.
#pragma once

#include <QString>
#include <QStringList>

#include "json.h"

namespace quendra {

class SearchResultContextModel {
public:
    QStringList inputKeywordHitList;
    QStringList convertKeywordHitList;
    Json keywordHitResult = Json::object();

    // All three members are required; list elements must be texts.
    static SearchResultContextModel fromJson(const Json& object);
    Json toJson() const;

    // "hit_content" of the hit result, or "" when absent or null.
    QString getKeywordMatchDescription() const;

    bool operator==(const SearchResultContextModel& other) const = default;
};

}  // namespace quendra
