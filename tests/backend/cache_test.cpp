// The response cache over box "cache".
#include <QCryptographicHash>
#include <QDateTime>

#include "api_manager.h"
#include "backend_test_support.h"
#include "box.h"
#include "box_store.h"
#include "cache_manager.h"
#include "search_result_model.h"
#include "support/json_dom_support.h"

namespace quendra {
namespace {

class Cache : public ::testing::Test {
protected:
    testing::FreshCache fresh;
    CacheManager& cache = fresh.cache;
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
    const Json loaded = testing::ordered(cache.loadJSON(QStringLiteral("never saved")));
    EXPECT_EQ(loaded, Json::object());
}

// The entry made from an answer's own text reads back as the entry saveJSON
// writes for its parsed object.
TEST_F(Cache, EntryFromTheBodyTextReadsAsTheSavedObject) {
    const char* bodies[] = {
        R"({"result":{"search_results":[{"n":"카페 }"}]}})",
        " \n{ \"result\" : [1, {\"a\": \"}\"}] } \n\t",
        R"({"timestamp":1,"result":"카페"})",
        R"({})",
        "\xEF\xBB\xBF{\"result\":null}",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const QByteArray text(body);
        const SharedJson response = APIManager::parseAnswer(text, QStringLiteral("/search"));
        Json expected = testing::ordered(response);
        expected["timestamp"] = 4321;
        const QByteArray entry = CacheManager::entryText(text, response, 4321);
        EXPECT_EQ(Json::parse(entry.toStdString()), expected);
        cache.saveText(QStringLiteral("k"), entry, 4321);
        EXPECT_EQ(testing::ordered(cache.loadJSON(QStringLiteral("k"))), expected);
    }
}

TEST_F(Cache, SaveSetsTimestampInPlaceOrAppends) {
    Json appended = Json::parse(R"({"result":{"a":1}})");
    cache.saveJSON(QStringLiteral("k1"), appended, 1234);
    EXPECT_EQ(dumpCompact(appended), R"({"result":{"a":1},"timestamp":1234})");
    EXPECT_EQ(testing::ordered(cache.loadJSON(QStringLiteral("k1"))), appended);
    EXPECT_EQ(cache.getBox().get(CacheManager::getCacheKey(QStringLiteral("k1")))->toString(),
              R"({"result":{"a":1},"timestamp":1234})");

    Json inPlace = Json::parse(R"({"timestamp":1,"result":"카페"})");
    cache.saveJSON(QStringLiteral("k2"), inPlace, 99);
    EXPECT_EQ(dumpCompact(testing::ordered(cache.loadJSON(QStringLiteral("k2")))),
              R"({"timestamp":99,"result":"카페"})");
}

TEST_F(Cache, SaveReplacesOnlyItsOwnKey) {
    Json first = Json::parse(R"({"n":1})");
    Json second = Json::parse(R"({"n":2})");
    Json other = Json::parse(R"({"n":3})");
    cache.saveJSON(QStringLiteral("same"), first);
    cache.saveJSON(QStringLiteral("other"), other);
    cache.saveJSON(QStringLiteral("same"), second);
    EXPECT_EQ(testing::ordered(cache.loadJSON(QStringLiteral("same")))["n"], 2);
    EXPECT_EQ(testing::ordered(cache.loadJSON(QStringLiteral("other")))["n"], 3);
    EXPECT_TRUE(testing::ordered(cache.loadJSON(QStringLiteral("same"))).contains("timestamp"));
}

TEST_F(Cache, AnUnreadableEntryIsAMissThatTheNextSaveOverwrites) {
    const QVariant unreadable[] = {QStringLiteral("{not json"), QStringLiteral("[1,2]"),
                                   QStringLiteral(""), QStringLiteral("\"text\""),
                                   QVariant::fromValue<qint64>(5)};
    for (const QVariant& stored : unreadable) {
        SCOPED_TRACE(stored.toString().toStdString());
        cache.getBox().put(CacheManager::getCacheKey(QStringLiteral("bad")), stored);
        Json loaded;
        EXPECT_NO_THROW(loaded = testing::ordered(cache.loadJSON(QStringLiteral("bad"))));
        EXPECT_EQ(loaded, Json::object());
        EXPECT_FALSE(APIManager::hasValidClientCache(cache.loadJSON(QStringLiteral("bad"))));

        Json fresh = Json::parse(R"({"n":1})");
        cache.saveJSON(QStringLiteral("bad"), fresh);
        EXPECT_EQ(testing::ordered(cache.loadJSON(QStringLiteral("bad")))["n"], 1);
    }
}

// Entries written before answers were read from their bytes: the text of a
// Json tree, "timestamp" appended or replaced in place, through the box's
// text values. They still answer, from the bytes as stored.
TEST_F(Cache, AnEntryWrittenFromATreeReadsBackAsAHit) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const struct {
        const char* name;
        const char* answer;
        const char* cardName;
    } cases[] = {
        {"appended", R"({"result":{"search_results":[{"qd_card_name":"카페 카드"}]}})",
         "카페 카드"},
        {"in_place",
         R"({"timestamp":1,"result":{"search_results":[{"qd_card_name":"주유 카드"}]},"x":[]})",
         "주유 카드"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("keyword:%1||").arg(QString::fromLatin1(c.name));
        Json tree = Json::parse(c.answer);
        cache.saveJSON(key, tree, now - 60'000);
        ASSERT_TRUE(cache.getBox().flush());  // read back from the disk

        const SharedJson loaded = cache.loadJSON(key);
        EXPECT_TRUE(APIManager::hasValidClientCache(loaded, now));
        EXPECT_EQ(testing::ordered(loaded), tree);
        const auto page = SearchResultModel::fromJson(loaded);
        ASSERT_EQ(page.cards.size(), 1);
        EXPECT_EQ(page.cards[0].qdCardName, QString::fromUtf8(c.cardName));
    }
}

// The bytes read are the stored bytes, not a text decoded and encoded again.
TEST_F(Cache, TextValuesReadBackAsTheirUtf8Bytes) {
    Box& box = cache.getBox();
    const QString text = QStringLiteral("{\"n\":\"카페 😀\"}");
    box.put(QStringLiteral("string"), text);
    box.put(QStringLiteral("bytes"), text.toUtf8());
    box.put(QStringLiteral("number"), qint64(5));
    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "on disk" : "pending");
        if (onDisk) {
            ASSERT_TRUE(box.flush());
        }
        for (const char* key : {"string", "bytes"}) {
            const auto bytes = box.getUtf8(QString::fromLatin1(key), SharedJson::kSpareBytes);
            ASSERT_TRUE(bytes) << key;
            EXPECT_EQ(*bytes, text.toUtf8()) << key;
            EXPECT_GE(bytes->capacity() - bytes->size(), SharedJson::kSpareBytes) << key;
            EXPECT_EQ(box.get(QString::fromLatin1(key)), QVariant(text)) << key;
        }
        EXPECT_FALSE(box.getUtf8(QStringLiteral("number")));
        EXPECT_FALSE(box.getUtf8(QStringLiteral("absent")));
    }
}

// Entries past the validity window can never answer again: a start drops
// them. Fresh entries and the preferences stay.
TEST_F(Cache, StaleEntriesAreRemovedAtStart) {
    Box* app = fresh.boxes.openBox(QStringLiteral("app"), false).result();
    app->put(QStringLiteral("keyForThemeId"), qint64(2), 0);  // as old as can be
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Json oldAnswer = Json::parse(R"({"result":"old"})");
    Json newAnswer = Json::parse(R"({"result":"new"})");
    cache.saveJSON(QStringLiteral("old search"), oldAnswer, now - APIManager::kCacheValidityMs);
    cache.saveJSON(QStringLiteral("new search"), newAnswer, now - 60'000);
    ASSERT_TRUE(cache.getBox().flush());
    ASSERT_TRUE(app->flush());

    fresh.boxes.closeAll();
    fresh.boxes.init(fresh.dir.path());
    fresh.boxes.openBox(QStringLiteral("cache"), true).waitForFinished();
    app = fresh.boxes.openBox(QStringLiteral("app"), false).result();
    ASSERT_EQ(cache.getBox().diskCount(), 2);
    cache.limitBox();

    EXPECT_EQ(cache.getBox().diskCount(), 1);
    EXPECT_EQ(testing::ordered(cache.loadJSON(QStringLiteral("old search"))), Json::object());
    EXPECT_EQ(testing::ordered(cache.loadJSON(QStringLiteral("new search")))["result"], "new");
    EXPECT_EQ(app->get(QStringLiteral("keyForThemeId")), QVariant::fromValue<qint64>(2));
}

// Each distinct search adds an entry; the box keeps the newest that fit.
TEST_F(Cache, TheBoxStaysBoundedOldestOutFirst) {
    constexpr qint64 kLimit = 64 * 1024;
    cache.limitBox(kLimit);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const std::string pad(6000, 'x');
    for (int i = 0; i < 40; ++i) {
        Json response = {{"result", {{"n", i}, {"pad", pad}}}};
        cache.saveJSON(QStringLiteral("keyword:%1||").arg(i), response, now - 40 + i);
        // The answer just saved is there at once, before and after the disk write.
        EXPECT_EQ(
            testing::ordered(cache.loadJSON(QStringLiteral("keyword:%1||").arg(i)))["result"]["n"],
            i);
        ASSERT_TRUE(cache.getBox().flush());
        ASSERT_LE(cache.getBox().diskBytes(), kLimit) << "after search " << i;
    }
    const qint64 kept = cache.getBox().diskCount();
    EXPECT_GE(kept, 8);
    EXPECT_LT(kept, 40);
    for (int i = 0; i < 40; ++i) {
        const bool newest = i >= 40 - kept;
        EXPECT_EQ(testing::ordered(cache.loadJSON(QStringLiteral("keyword:%1||").arg(i))).empty(),
                  !newest)
            << i;
    }
}

}  // namespace
}  // namespace quendra
