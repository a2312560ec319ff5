// Benefit detail names that name a kind of merchant ("대중교통", "병원") rather
// than a brand ("쿠팡"). A kind matches every merchant of the spending category
// the merchant-category table gives it, so 서울교통공사 counts as 대중교통
// although its name does not say so.
#pragma once

#include <QString>
#include <QStringList>

namespace quendra::merchant_kinds {

// Every detail name read as a kind.
const QStringList& names();
// The spending category of a kind; empty for a brand, or for a kind the
// merchant-category table does not place.
QString categoryOf(const QString& detailName);

}  // namespace quendra::merchant_kinds
