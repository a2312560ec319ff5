// The catalogue search state for the whole run: option catalogue with selected
// flags, keyword, last page received and the cards collected over all pages.
#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "card_model.h"
#include "search_context_model.h"
#include "search_option.h"
#include "search_result_model.h"

namespace quendra {

class SearchContextManager {
public:
    static SearchContextManager& instance();

    // A separate manager (tests); the app uses instance().
    SearchContextManager();
    SearchContextManager(const SearchContextManager&) = delete;
    SearchContextManager& operator=(const SearchContextManager&) = delete;

    std::optional<SearchResultModel> lastSearchResult;
    QString keyword;
    QList<CardModel> collectedCards;
    SearchContextModel searchContextModel;
    std::vector<std::vector<SearchOption>> searchOptions;

    // Selected options without titles, in catalogue order.
    QList<SearchOption> selectedSearchOptions() const;
    // Toggles the tapped option; in a single-choice category the others clear.
    void updateSearchOption(const SearchOption& tapped);
    // The one context object with the current keyword and the given flag.
    SearchContextModel& getSearchContextModel(bool shouldLoadNext = false);
    // True when the last page has a non-empty text "next_page".
    bool hasNextPage() const;
};

}  // namespace quendra
