// The fixed catalogue of search options, one category after another.
#pragma once

#include <QString>
#include <vector>

namespace quendra {

enum class SearchOptionCategory {
    company,
    cardType,
    benefitType,
    membershipFee,
    minimumCostToGetBenefit,
    benefitBusinessArea,
};

// The member name alone ("company"), as used in cache keys.
QString categoryName(SearchOptionCategory category);
// "SearchOptionCategory." followed by the member name.
QString toString(SearchOptionCategory category);
// Fee and monthly spending allow one selected option at most.
bool isSingleChoice(SearchOptionCategory category);

struct SearchOption {
    QString label;
    QString value;
    bool isCategoryTitle = false;
    SearchOptionCategory category = SearchOptionCategory::company;
    QString iconPath;
    bool isSelected = false;
    // Kept in the table for stored selections and the back-end, never offered as a button.
    bool isPlaceholder = false;

    // The 32 entries, one inner list per category, titles first; nothing selected.
    static std::vector<std::vector<SearchOption>> catalogue();
};

}  // namespace quendra
