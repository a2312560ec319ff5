/*
 * Reads and toggles the catalogue option flags, fills the one shared request context and tells
 * whether the last page points to a further one.
 */
#include "search_context_manager.h"

namespace quendra {

// The context model is bound to this manager and the options start from the catalogue.
SearchContextManager::SearchContextManager()
    : searchContextModel(*this), searchOptions(SearchOption::catalogue()) {}

QList<SearchOption> SearchContextManager::selectedSearchOptions() const {
    QList<SearchOption> selected;
    for (const auto& category : searchOptions) {
        for (const SearchOption& option : category) {
            if (option.isSelected && !option.isCategoryTitle) selected.append(option);
        }
    }
    return selected;
}

void SearchContextManager::updateSearchOption(const SearchOption& tapped) {
    const SearchOptionCategory category = tapped.category;
    const bool single = isSingleChoice(category);
    // Copy: tapped may be the catalogue's own entry, which this loop changes.
    const QString label = tapped.label;
    for (auto& options : searchOptions) {
        for (SearchOption& option : options) {
            if (option.category != category) continue;
            // In a single-choice category the other labels clear and the tapped one flips, so
            // tapping the selected fee again leaves no fee chosen; in other categories only the
            // tapped label flips.
            if (single && option.label != label) option.isSelected = false;
            if (option.label == label) option.isSelected = !option.isSelected;
        }
    }
}

SearchContextModel& SearchContextManager::getSearchContextModel(bool shouldLoadNext) {
    searchContextModel.keyword = keyword;
    searchContextModel.shouldLoadNext = shouldLoadNext;
    return searchContextModel;
}

bool SearchContextManager::hasNextPage() const {
    // A missing result, a non-text next_page or an empty one all mean no further page.
    if (!lastSearchResult) return false;
    const Json next = lastSearchResult->paginationInfo.nextPage();
    return next.is_string() && !next.get_ref<const std::string&>().empty();
}

}  // namespace quendra
