/*
 * Stores the three advisor conversion values as 64-bit integers under fixed keys of the "app" box.
 * read() falls back to each value's default when the box is missing, or when a value is absent, of
 * another type or out of range. write() rejects an invalid set before touching the box, then
 * issues the three puts in order and returns the future of the last one.
 */
#include "advisor_conversions.h"

#include <stdexcept>

#include "box_store.h"

namespace quendra {
namespace {

const QString kAppBox = QStringLiteral("app");

// Returns the stored value only when it is a LongLong within [minimum, kMaxValue]. For example, a
// stored 0 for the fuel price (minimum 1) or a stored 2,000,000 for any key reads as the fallback.
qint64 readValue(const Box* box, const char* key, qint64 minimum, qint64 fallback) {
    if (!box) return fallback;
    // An integer is eight bytes: anything far larger is damage, left unread.
    constexpr qint64 kMaxBytes = 1024;
    const std::optional<QVariant> value =
        box->getBounded(QString::fromLatin1(key), kMaxBytes).value;
    // A value stored as any other type, such as an int or a string, counts as damage and is not
    // converted.
    if (!value || value->typeId() != QMetaType::LongLong) return fallback;
    const qint64 stored = value->toLongLong();
    return stored < minimum || stored > AdvisorConversions::kMaxValue ? fallback : stored;
}

}  // namespace

// Uses the same bounds as readValue. The fuel price must be at least 1 because the per-litre
// estimate divides by it; point and mile values may be 0.
bool AdvisorConversions::isValid() const {
    return fuelPricePerLitre >= 1 && fuelPricePerLitre <= kMaxValue && pointValue >= 0 &&
           pointValue <= kMaxValue && mileValue >= 0 && mileValue <= kMaxValue;
}

AdvisorConversions AdvisorConversionSettings::read() const {
    const Box* box = store_.box(kAppBox);
    AdvisorConversions conversions;
    conversions.fuelPricePerLitre =
        readValue(box, keyForFuelPricePerLitre, 1, AdvisorConversions::kDefaultFuelPricePerLitre);
    conversions.pointValue =
        readValue(box, keyForPointValue, 0, AdvisorConversions::kDefaultPointValue);
    conversions.mileValue =
        readValue(box, keyForMileValue, 0, AdvisorConversions::kDefaultMileValue);
    return conversions;
}

QFuture<void> AdvisorConversionSettings::write(const AdvisorConversions& conversions) {
    if (!conversions.isValid()) {
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(std::invalid_argument("conversion out of range")));
    }
    // The range check comes first, so an invalid set fails without writing even when the box is
    // closed.
    Box* box = store_.box(kAppBox);
    if (!box) {
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(StoreError("conversions not written: box app is closed")));
    }
    // Each value is stored as a qint64 QVariant, the only type readValue accepts back.
    const auto put = [box](const char* key, qint64 value) {
        return box->put(QString::fromLatin1(key), QVariant::fromValue<qint64>(value));
    };
    put(keyForFuelPricePerLitre, conversions.fuelPricePerLitre);
    put(keyForPointValue, conversions.pointValue);
    // The three puts share one flush: the last one finishes with (or fails with) it.
    return put(keyForMileValue, conversions.mileValue);
}

}  // namespace quendra
