// The response cache over box "cache".
#include <QCryptographicHash>

#include "backend/api_manager.h"
#include "backend/cache_manager.h"
#include "backend_test_support.h"
#include "store/box.h"

namespace quendra {
namespace {

class Cache : public ::testing::Test {
protected:
    testing::FreshCache fresh;
    CacheManager& cache = CacheManager::shared();
};

TEST_F(Cache, StoreKeyIsSha256HexOfTheRawKey) {
    EXPECT_EQ(CacheManager::getCacheKey(QString()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const QString raw = QStringLiteral("keyword:카페|국민카드:company|신용:cardType|");
    EXPECT_EQ(CacheManager::getCacheKey(raw),
              QString::fromLatin1(
                  QCryptographicHash::hash(raw.toUtf8(), QCryptographicHash::Sha256).toHex()));
}

TEST_F(Cache, MissingEntryIsAnEmptyMap) {
    const Json loaded = cache.loadJSON(QStringLiteral("never saved"));
    EXPECT_EQ(loaded, Json::object());
}

TEST_F(Cache, SaveSetsTimestampInPlaceOrAppends) {
    Json appended = Json::parse(R"({"result":{"a":1}})");
    cache.saveJSON(QStringLiteral("k1"), appended, 1234);
    EXPECT_EQ(dumpCompact(appended), R"({"result":{"a":1},"timestamp":1234})");
    EXPECT_EQ(cache.loadJSON(QStringLiteral("k1")), appended);
    EXPECT_EQ(cache.getBox().get(CacheManager::getCacheKey(QStringLiteral("k1")))->toString(),
              R"({"result":{"a":1},"timestamp":1234})");

    Json inPlace = Json::parse(R"({"timestamp":1,"result":"카페"})");
    cache.saveJSON(QStringLiteral("k2"), inPlace, 99);
    EXPECT_EQ(dumpCompact(cache.loadJSON(QStringLiteral("k2"))),
              R"({"timestamp":99,"result":"카페"})");
}

TEST_F(Cache, SaveReplacesOnlyItsOwnKey) {
    Json first = Json::parse(R"({"n":1})");
    Json second = Json::parse(R"({"n":2})");
    Json other = Json::parse(R"({"n":3})");
    cache.saveJSON(QStringLiteral("same"), first);
    cache.saveJSON(QStringLiteral("other"), other);
    cache.saveJSON(QStringLiteral("same"), second);
    EXPECT_EQ(cache.loadJSON(QStringLiteral("same"))["n"], 2);
    EXPECT_EQ(cache.loadJSON(QStringLiteral("other"))["n"], 3);
    EXPECT_TRUE(cache.loadJSON(QStringLiteral("same")).contains("timestamp"));
}

TEST_F(Cache, AnUnreadableEntryIsAMissThatTheNextSaveOverwrites) {
    const QVariant unreadable[] = {QStringLiteral("{not json"), QStringLiteral("[1,2]"),
                                   QStringLiteral(""), QStringLiteral("\"text\""),
                                   QVariant::fromValue<qint64>(5)};
    for (const QVariant& stored : unreadable) {
        SCOPED_TRACE(stored.toString().toStdString());
        cache.getBox().put(CacheManager::getCacheKey(QStringLiteral("bad")), stored);
        Json loaded;
        EXPECT_NO_THROW(loaded = cache.loadJSON(QStringLiteral("bad")));
        EXPECT_EQ(loaded, Json::object());
        EXPECT_FALSE(APIManager::hasValidClientCache(loaded));

        Json fresh = Json::parse(R"({"n":1})");
        cache.saveJSON(QStringLiteral("bad"), fresh);
        EXPECT_EQ(cache.loadJSON(QStringLiteral("bad"))["n"], 1);
    }
}

}  // namespace
}  // namespace quendra
