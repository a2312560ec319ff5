/*
 * Tests AdvisorConversionSettings against a store environment. They check the values read before
 * any write, that a write survives closing and reopening the box, and that damaged stored values
 * read as defaults. They also check that out-of-range writes fail and leave the stored values
 * unchanged, and how reads and writes behave in an environment built with false.
 */
#include <gtest/gtest.h>

#include "advisor_conversions.h"
#include "support/test_support.h"

namespace quendra {
namespace {

using testing::StoreEnvironment;

// Waits (handling events: the box writes on the event loop) and gives the
// failure's message, empty on success.
std::string finish(QFuture<void> future) {
    // qWaitFor keeps the event loop running for up to 10 seconds. waitForFinished then rethrows
    // any exception held by the future, and its message is returned.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000)) return "still running";
    try {
        future.waitForFinished();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

TEST(AdvisorConversionSettings, DefaultsUntilChangedThenWhatWasStored) {
    StoreEnvironment store;
    AdvisorConversionSettings settings(BoxStore::instance());
    EXPECT_EQ(settings.read(), (AdvisorConversions{1'700, 1, 15}));

    const AdvisorConversions changed{1'850, 2, 0};
    ASSERT_EQ(finish(settings.write(changed)), "");
    EXPECT_EQ(settings.read(), changed);
    // On disk: a fresh open of the box reads the same values.
    BoxStore::instance().closeAll();
    ASSERT_TRUE(testing::await(BoxStore::instance().openBox(QStringLiteral("app"), false)).value);
    EXPECT_EQ(AdvisorConversionSettings(BoxStore::instance()).read(), changed);
}

TEST(AdvisorConversionSettings, DamagedStoredValuesReadAsTheirDefaults) {
    StoreEnvironment store;
    // Each case stores a wrong type (a string, a double or a bool) or an out-of-range number under
    // one key.
    const struct {
        const char* key;
        QVariant stored;
    } cases[] = {
        {AdvisorConversionSettings::keyForFuelPricePerLitre, QStringLiteral("1700")},
        {AdvisorConversionSettings::keyForFuelPricePerLitre, QVariant::fromValue<qint64>(0)},
        {AdvisorConversionSettings::keyForFuelPricePerLitre, 1700.5},
        {AdvisorConversionSettings::keyForPointValue, QVariant::fromValue<qint64>(-1)},
        {AdvisorConversionSettings::keyForPointValue, true},
        {AdvisorConversionSettings::keyForMileValue,
         QVariant::fromValue<qint64>(AdvisorConversions::kMaxValue + 1)},
    };
    // Per case, the damaged value must read as the defaults, and a sound 7 must read as something
    // else. The damaged value is then put back, so that key keeps reading as its default in the
    // later cases.
    for (const auto& c : cases) {
        finish(store.box->put(QString::fromLatin1(c.key), c.stored));
        EXPECT_EQ(AdvisorConversionSettings(BoxStore::instance()).read(), AdvisorConversions{})
            << c.key << " " << c.stored.toString().toStdString();
        finish(store.box->put(QString::fromLatin1(c.key), QVariant::fromValue<qint64>(7)));
        EXPECT_NE(AdvisorConversionSettings(BoxStore::instance()).read(), AdvisorConversions{})
            << "a sound value is read again: " << c.key;
        finish(store.box->put(QString::fromLatin1(c.key), c.stored));
    }
}

// Each invalid set (a zero price, a negative point value, a mile value above kMaxValue) must make
// the future throw invalid_argument while the earlier values stay readable.
TEST(AdvisorConversionSettings, OutOfRangeValuesAreRefusedAndNothingIsWritten) {
    StoreEnvironment store;
    AdvisorConversionSettings settings(BoxStore::instance());
    const AdvisorConversions kept{2'000, 3, 20};
    ASSERT_EQ(finish(settings.write(kept)), "");
    for (const AdvisorConversions& bad :
         {AdvisorConversions{0, 1, 15}, AdvisorConversions{1'700, -1, 15},
          AdvisorConversions{1'700, 1, AdvisorConversions::kMaxValue + 1}}) {
        QFuture<void> future = settings.write(bad);
        EXPECT_THROW(future.waitForFinished(), std::invalid_argument);
        EXPECT_EQ(settings.read(), kept);
    }
}

// Here reading gives the defaults and a write's future throws StoreError instead of writing.
TEST(AdvisorConversionSettings, WithoutTheAppBoxReadsDefaultsAndWritingFails) {
    StoreEnvironment store(false);
    AdvisorConversionSettings settings(BoxStore::instance());
    EXPECT_EQ(settings.read(), AdvisorConversions{});
    QFuture<void> future = settings.write({1'800, 1, 15});
    EXPECT_THROW(future.waitForFinished(), StoreError);
}

}  // namespace
}  // namespace quendra
