/*
 * Names the option categories, marks which allow only one choice and builds the option catalogue:
 * one list per category, each led by a title entry and followed by selectable entries with a
 * label, a value for the request and, for card companies, an icon path. The last category ends in
 * a placeholder entry. The catalogue's order is the order of selectedSearchOptions, and so of the
 * request lists and cache keys.
 */
#include "search_option.h"

namespace quendra {

// The bare names used in cache keys, e.g. "membershipFee"; toString puts the enum's name and a dot
// before them.
QString categoryName(SearchOptionCategory category) {
    switch (category) {
        case SearchOptionCategory::company:
            return QStringLiteral("company");
        case SearchOptionCategory::cardType:
            return QStringLiteral("cardType");
        case SearchOptionCategory::benefitType:
            return QStringLiteral("benefitType");
        case SearchOptionCategory::membershipFee:
            return QStringLiteral("membershipFee");
        case SearchOptionCategory::minimumCostToGetBenefit:
            return QStringLiteral("minimumCostToGetBenefit");
        case SearchOptionCategory::benefitBusinessArea:
            return QStringLiteral("benefitBusinessArea");
    }
    return {};
}

QString toString(SearchOptionCategory category) {
    return QStringLiteral("SearchOptionCategory.") + categoryName(category);
}

// Only the fee and monthly-performance categories: updateSearchOption clears the other entries of
// these, and toJson keeps a single number for each.
bool isSingleChoice(SearchOptionCategory category) {
    return category == SearchOptionCategory::membershipFee ||
           category == SearchOptionCategory::minimumCostToGetBenefit;
}

std::vector<std::vector<SearchOption>> SearchOption::catalogue() {
    using C = SearchOptionCategory;
    // Titles differ from options by a true third field and an empty icon; selectedSearchOptions
    // skips titles, so they never reach a request or cache key.
    const auto title = [](C category, const char* label, const char* value) {
        return SearchOption{QString::fromUtf8(label),
                            QString::fromUtf8(value),
                            true,
                            category,
                            QString(),
                            false,
                            false};
    };
    // The icon defaults to an empty text; only the company entries pass one.
    const auto option = [](C category, const char* label, const char* value,
                           const char* icon = "") {
        return SearchOption{QString::fromUtf8(label),
                            QString::fromUtf8(value),
                            false,
                            category,
                            QString::fromUtf8(icon),
                            false,
                            false};
    };
    // A normal option with isPlaceholder set afterwards, so a placeholder differs from an option
    // in that flag alone.
    const auto placeholder = [&option](C category, const char* label, const char* value) {
        SearchOption entry = option(category, label, value);
        entry.isPlaceholder = true;
        return entry;
    };
    // The fee and performance values are digit strings that toJson reads with toLongLong, e.g.
    // "10000" becomes max_annual_fee 10000; company, type and benefit values go into text lists,
    // and business-area values only into the cache key.
    return {
        {
            title(C::company, "카드사", "카드사"),
            option(C::company, "국민카드", "국민카드", "assets/images/company_icon/KB.png"),
            option(C::company, "롯데카드", "롯데카드", "assets/images/company_icon/LO.png"),
            option(C::company, "우리카드", "우리카드", "assets/images/company_icon/WR.png"),
            option(C::company, "농협카드", "농협카드", "assets/images/company_icon/NH.png"),
            option(C::company, "신한카드", "신한카드", "assets/images/company_icon/SH.png"),
            option(C::company, "현대카드", "현대카드", "assets/images/company_icon/HD.png"),
            option(C::company, "삼성카드", "삼성카드", "assets/images/company_icon/SS.png"),
            option(C::company, "하나카드", "하나카드", "assets/images/company_icon/SK.png"),
        },
        {
            title(C::cardType, "카드 유형", "카드유형"),
            option(C::cardType, "신용", "신용"),
            option(C::cardType, "체크", "체크"),
            option(C::cardType, "하이브리드", "하이브리드"),
        },
        {
            title(C::benefitType, "혜택 유형", "혜택 유형"),
            option(C::benefitType, "할인", "할인"),
            option(C::benefitType, "적립", "적립"),
            option(C::benefitType, "마일리지", "마일리지"),
        },
        {
            title(C::membershipFee, "연회비", "연회비"),
            option(C::membershipFee, "없음", "0"),
            option(C::membershipFee, "~1만원", "10000"),
            option(C::membershipFee, "~3만원", "30000"),
            option(C::membershipFee, "~10만원", "100000"),
        },
        {
            title(C::minimumCostToGetBenefit, "실적금액", "실적금액"),
            option(C::minimumCostToGetBenefit, "무실적", "0"),
            option(C::minimumCostToGetBenefit, "~20만원", "200000"),
            option(C::minimumCostToGetBenefit, "~30만원", "300000"),
            option(C::minimumCostToGetBenefit, "~50만원", "500000"),
        },
        {
            title(C::benefitBusinessArea, "혜택업종", "혜택업종"),
            option(C::benefitBusinessArea, "외식", "외식"),
            option(C::benefitBusinessArea, "커피/간식", "커피/간식"),
            option(C::benefitBusinessArea, "마트/편의점", "마트/편의점"),
            placeholder(C::benefitBusinessArea, "zz", "zzz"),
        },
    };
}

}  // namespace quendra
