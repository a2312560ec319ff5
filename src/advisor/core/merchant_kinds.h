// How a benefit's place names ("편의점", "대중교통", "스타벅스", "국내가맹점")
// match the user's merchants: a name of a kind of shop matches merchants of
// that kind only, a spending category's name matches the category, and any
// other name is a brand, matched at word boundaries through its other
// spellings (GS25/지에스25), so that 쿠팡이츠 is not 쿠팡 and KTX is not KT.
#pragma once

#include <QString>
#include <QStringList>

#include "merchant_category.h"

namespace quendra {

// Where one benefit pays, read from its place names.
struct BenefitPlace {
    bool wholeMarket = false;
    QStringList kinds;       // of the merchant table
    QStringList categories;  // whole spending categories
    QStringList brands;      // as the benefit writes them

    bool isEmpty() const {
        return !wholeMarket && kinds.isEmpty() && categories.isEmpty() && brands.isEmpty();
    }
    bool matches(const QString& merchant, const MerchantClass& merchantClass) const;
};

namespace merchant_kinds {

// The kinds a place name stands for ("버스" -> 대중교통, "마트" -> 대형마트);
// empty when the name is no kind.
QStringList kindsNamedBy(const QString& placeName);
// Reads the place names of one benefit ("편의점|GS25", split at '|').
BenefitPlace readPlace(const QString& placeNames, const QString& benefitCategory);
// Whether the merchant's name shows the brand (or one of its spellings) as a
// word of its own.
bool nameShowsBrand(const QString& merchant, const QString& brand);

}  // namespace merchant_kinds
}  // namespace quendra
