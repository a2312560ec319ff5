// Where a search keyword hit a card: the words as typed, the words as matched
// (highlighted on screen) and the back-end's description of the hit.
#pragma once

#include <QString>
#include <QStringList>

#include "json_dom.h"

namespace quendra {

class SearchResultContextModel {
public:
    QStringList inputKeywordHitList;
    QStringList convertKeywordHitList;
    // As received, inside the card's parsed answer.
    SharedJson keywordHitResult;

    // All three members are required; list elements must be texts.
    static SearchResultContextModel fromJson(const SharedJson& object);
    Json toJson() const;

    // "hit_content" of the hit result, or "" when absent or null.
    QString getKeywordMatchDescription() const;

    bool operator==(const SearchResultContextModel& other) const = default;
};

}  // namespace quendra
