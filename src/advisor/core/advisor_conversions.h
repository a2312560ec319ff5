// What the estimate turns litres, points and miles into, in won. The user sees
// and changes these; they live in the preferences box "app".
#pragma once

#include <QFuture>
#include <QtGlobal>

namespace quendra {

class BoxStore;

struct AdvisorConversions {
    static constexpr qint64 kDefaultFuelPricePerLitre = 1700;
    static constexpr qint64 kDefaultPointValue = 1;
    static constexpr qint64 kDefaultMileValue = 15;
    // Large enough for any real price, small enough that products stay in range.
    static constexpr qint64 kMaxValue = 1'000'000;

    qint64 fuelPricePerLitre = kDefaultFuelPricePerLitre;  // won, at least 1
    qint64 pointValue = kDefaultPointValue;                // won per point, at least 0
    qint64 mileValue = kDefaultMileValue;                  // won per mile, at least 0

    bool isValid() const;
    bool operator==(const AdvisorConversions&) const = default;
};

// Reads and writes the conversions in box "app". A stored value of another
// type or out of range (a damaged box) reads as its default.
class AdvisorConversionSettings {
public:
    static constexpr const char* keyForFuelPricePerLitre = "keyForFuelPricePerLitre";
    static constexpr const char* keyForPointValue = "keyForPointValue";
    static constexpr const char* keyForMileValue = "keyForMileValue";

    explicit AdvisorConversionSettings(BoxStore& store) : store_(store) {}

    AdvisorConversions read() const;
    // Fails (std::invalid_argument) without writing when a value is out of
    // range; the future fails when box "app" is closed or the write fails.
    QFuture<void> write(const AdvisorConversions& conversions);

private:
    BoxStore& store_;
};

}  // namespace quendra
