#include "merchant_kinds.h"

#include <QHash>

#include "merchant_category.h"

namespace quendra::merchant_kinds {
namespace {

// Kinds the catalogue's detail names use; their categories come from the table
// the expenses tab uses, so both sort a merchant alike.
QHash<QString, QString> readCategories() {
    const MerchantCategoryTable table;
    QHash<QString, QString> categories;
    for (const QString& name : names()) {
        const QString category = table.builtInCategoryOf(name);
        if (category != MerchantCategoryTable::kOther) categories.insert(name, category);
    }
    return categories;
}

}  // namespace

const QStringList& names() {
    static const QStringList list = {
        QStringLiteral("대중교통"),       QStringLiteral("버스"),
        QStringLiteral("지하철"),         QStringLiteral("택시"),
        QStringLiteral("고속버스"),       QStringLiteral("시외버스"),
        QStringLiteral("음식점"),         QStringLiteral("식당"),
        QStringLiteral("배달앱"),         QStringLiteral("레스토랑"),
        QStringLiteral("패밀리레스토랑"), QStringLiteral("카페"),
        QStringLiteral("커피전문점"),     QStringLiteral("베이커리"),
        QStringLiteral("편의점"),         QStringLiteral("백화점"),
        QStringLiteral("아울렛"),         QStringLiteral("주유소"),
        QStringLiteral("충전소"),         QStringLiteral("통신요금"),
        QStringLiteral("영화"),           QStringLiteral("영화관"),
        QStringLiteral("호텔"),           QStringLiteral("항공"),
        QStringLiteral("면세점"),         QStringLiteral("학원"),
        QStringLiteral("온라인강의"),     QStringLiteral("인강"),
        QStringLiteral("학습지"),         QStringLiteral("병원"),
        QStringLiteral("의원"),           QStringLiteral("약국"),
        QStringLiteral("치과"),           QStringLiteral("한의원"),
    };
    return list;
}

QString categoryOf(const QString& detailName) {
    static const QHash<QString, QString> categories = readCategories();
    return categories.value(detailName);
}

}  // namespace quendra::merchant_kinds
