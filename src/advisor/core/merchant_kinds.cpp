/*
 * Reads a benefit's place string and decides which merchants it covers. readPlace splits the
 * string on '|' and sorts each name, in this order, into the whole market, a category of the
 * merchant table, a kind (taken straight from the table or through kindWords), or else a brand.
 * BenefitPlace::matches then accepts a merchant when the place is the whole market, when the
 * merchant's kind or category is listed, or when its name shows a listed brand. A brand counts in
 * any spelling of its alias group and only as a whole word, with word edges set by script.
 */
#include "merchant_kinds.h"

#include <QHash>

namespace quendra::merchant_kinds {
namespace {

// Place names that are no kind of the merchant table but stand for kinds.
const QHash<QString, QStringList>& kindWords() {
    // Keys are looked up exactly after trimming, with no case folding, so "ott" finds nothing. A
    // name that is not a key gives an empty list.
    static const QHash<QString, QStringList> words = {
        {QStringLiteral("버스"), {QStringLiteral("대중교통")}},
        {QStringLiteral("지하철"), {QStringLiteral("대중교통")}},
        {QStringLiteral("버스·지하철"), {QStringLiteral("대중교통")}},
        {QStringLiteral("기차"), {QStringLiteral("철도")}},
        {QStringLiteral("고속버스"), {QStringLiteral("고속·시외버스")}},
        {QStringLiteral("시외버스"), {QStringLiteral("고속·시외버스")}},
        {QStringLiteral("커피전문점"), {QStringLiteral("카페")}},
        {QStringLiteral("커피"), {QStringLiteral("카페")}},
        {QStringLiteral("식당"), {QStringLiteral("음식점")}},
        {QStringLiteral("레스토랑"), {QStringLiteral("음식점")}},
        {QStringLiteral("패밀리레스토랑"), {QStringLiteral("음식점")}},
        {QStringLiteral("마트"), {QStringLiteral("대형마트")}},
        {QStringLiteral("SSM"), {QStringLiteral("슈퍼마켓")}},
        {QStringLiteral("온라인쇼핑몰"), {QStringLiteral("온라인쇼핑")}},
        {QStringLiteral("주유소"), {QStringLiteral("주유")}},
        {QStringLiteral("충전소"), {QStringLiteral("전기차 충전")}},
        {QStringLiteral("전기차충전"), {QStringLiteral("전기차 충전")}},
        {QStringLiteral("통신요금"), {QStringLiteral("통신")}},
        {QStringLiteral("구독"), {QStringLiteral("구독·OTT")}},
        {QStringLiteral("OTT"), {QStringLiteral("구독·OTT")}},
        {QStringLiteral("영화관"), {QStringLiteral("영화")}},
        {QStringLiteral("온라인강의"), {QStringLiteral("학원")}},
        {QStringLiteral("인강"), {QStringLiteral("학원")}},
        {QStringLiteral("학습지"), {QStringLiteral("학원")}},
        {QStringLiteral("의원"), {QStringLiteral("병원")}},
        {QStringLiteral("치과"), {QStringLiteral("병원")}},
        {QStringLiteral("한의원"), {QStringLiteral("병원")}},
        {QStringLiteral("항공권"), {QStringLiteral("항공")}},
        {QStringLiteral("호텔"), {QStringLiteral("숙박")}},
    };
    return words;
}

// Brands written several ways; each list is one brand.
const std::vector<QStringList>& aliasGroups() {
    static const std::vector<QStringList> groups = {
        {QStringLiteral("GS25"), QStringLiteral("지에스25"), QStringLiteral("GS 25")},
        {QStringLiteral("CU"), QStringLiteral("씨유")},
        {QStringLiteral("세븐일레븐"), QStringLiteral("7-ELEVEN"), QStringLiteral("7-11")},
        {QStringLiteral("스타벅스"), QStringLiteral("STARBUCKS")},
        {QStringLiteral("이디야"), QStringLiteral("이디야커피"), QStringLiteral("EDIYA")},
        {QStringLiteral("투썸플레이스"), QStringLiteral("투썸"), QStringLiteral("A TWOSOME PLACE")},
        {QStringLiteral("커피빈"), QStringLiteral("COFFEE BEAN")},
        {QStringLiteral("SKT"), QStringLiteral("SK텔레콤")},
        {QStringLiteral("KT"), QStringLiteral("케이티")},
        {QStringLiteral("LG U+"), QStringLiteral("LGU+"), QStringLiteral("LG유플러스")},
        {QStringLiteral("S-OIL"), QStringLiteral("에쓰오일"), QStringLiteral("S-오일")},
        {QStringLiteral("SSG.COM"), QStringLiteral("SSG닷컴")},
        {QStringLiteral("아시아나항공"), QStringLiteral("아시아나")},
        {QStringLiteral("11번가"), QStringLiteral("11ST")},
        {QStringLiteral("G마켓"), QStringLiteral("지마켓")},
    };
    return groups;
}

QStringList spellingsOf(const QString& brand) {
    // Spellings are compared case-folded, so "starbucks" returns both spellings of its group. The
    // first group that holds the spelling wins.
    const QString folded = brand.trimmed().toCaseFolded();
    for (const QStringList& group : aliasGroups()) {
        for (const QString& spelling : group) {
            if (spelling.toCaseFolded() == folded) return group;
        }
    }
    // A brand in no group is matched only as written, after trimming.
    return {brand.trimmed()};
}

bool isLatinOrDigit(QChar c) {
    // Digits count as Latin. Letters below U+0250 cover Basic Latin through Latin Extended-B, so
    // Hangul letters are never Latin here.
    return c.isDigit() || (c.isLetter() && c.unicode() < 0x0250);
}

// A word goes on across letters and digits of one script: "KT|X" and "쿠팡|이츠"
// go on, while "GS25|역삼점" ends at the change from Latin to Hangul.
bool wordGoesOn(QChar last, QChar next) {
    // A space or punctuation always ends a word.
    if (!next.isLetterOrNumber()) return false;
    // After a Latin letter or digit, only another Latin letter or digit carries the word on, so
    // "GS25" ends before "역".
    if (isLatinOrDigit(last)) return isLatinOrDigit(next);
    return true;  // after Hangul any letter or digit belongs to the word ("이마트24")
}

bool showsSpelling(const QString& name, const QString& spelling) {
    // An empty spelling never matches, whatever the name.
    if (spelling.isEmpty()) return false;
    // Every occurrence is tried, stepping on by one, so a failed first hit does not hide a later
    // whole word. In "ktx kt", the hit at 0 runs on into "x", and the hit at 4 stands alone and
    // matches.
    for (qsizetype at = name.indexOf(spelling); at >= 0; at = name.indexOf(spelling, at + 1)) {
        // The word edge before the match is judged from the name's previous character into the
        // spelling's first one. The edge after it is judged from the spelling's last character
        // into the name's next one.
        const bool starts = at == 0 || !wordGoesOn(name[at - 1], spelling[0]);
        const qsizetype end = at + spelling.size();
        const bool ends = end == name.size() || !wordGoesOn(spelling.back(), name[end]);
        if (starts && ends) return true;
    }
    return false;
}

bool isWholeMarketName(const QString& name) {
    // The comparison is exact, spaces included, so callers must trim first.
    static const QStringList names = {QStringLiteral("국내가맹점"), QStringLiteral("전가맹점"),
                                      QStringLiteral("국내외가맹점"),
                                      QStringLiteral("국내 전 가맹점")};
    return names.contains(name);
}

}  // namespace

QStringList kindsNamedBy(const QString& placeName) {
    const QString name = placeName.trimmed();
    // A name that is itself a kind of the table is used as is and is never looked up in kindWords.
    if (MerchantCategoryTable::kinds().contains(name)) return {name};
    return kindWords().value(name);
}

BenefitPlace readPlace(const QString& placeNames, const QString& benefitCategory) {
    BenefitPlace place;
    const auto addOnce = [](QStringList& list, const QString& item) {
        if (!list.contains(item)) list << item;
    };
    // Empty pieces are dropped by the split, and pieces of only spaces are dropped by the
    // trimmed-empty check below.
    for (const QString& piece : placeNames.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString name = piece.trimmed();
        if (name.isEmpty() || name == QStringLiteral("해외가맹점")) continue;  // not in approvals
        // The points category has no spending of its own: it is the whole market.
        if (isWholeMarketName(name) ||
            (name == benefitCategory && benefitCategory == QStringLiteral("포인트"))) {
            place.wholeMarket = true;
        } else if (MerchantCategoryTable::isCategory(name) &&
                   name != MerchantCategoryTable::kOther) {
            // addOnce keeps the order in which names first appear and drops repeats within each
            // list.
            addOnce(place.categories, name);
        } else if (const QStringList kinds = kindsNamedBy(name); !kinds.isEmpty()) {
            for (const QString& kind : kinds) addOnce(place.kinds, kind);
        } else {
            // Any name that is not recognised becomes a brand, matched later against merchant
            // names.
            addOnce(place.brands, name);
        }
    }
    return place;
}

bool nameShowsBrand(const QString& merchant, const QString& brand) {
    // Both the merchant name and each spelling are case-folded, so Latin brands match in any case.
    const QString name = merchant.toCaseFolded();
    for (const QString& spelling : spellingsOf(brand)) {
        if (showsSpelling(name, spelling.toCaseFolded())) return true;
    }
    return false;
}

}  // namespace quendra::merchant_kinds

namespace quendra {

bool BenefitPlace::matches(const QString& merchant, const MerchantClass& merchantClass) const {
    // The checks run from broadest to narrowest. An empty merchant kind never matches, even if
    // kinds holds an empty string.
    if (wholeMarket) return true;
    if (!merchantClass.kind.isEmpty() && kinds.contains(merchantClass.kind)) return true;
    if (categories.contains(merchantClass.category)) return true;
    for (const QString& brand : brands) {
        if (merchant_kinds::nameShowsBrand(merchant, brand)) return true;
    }
    return false;
}

}  // namespace quendra
