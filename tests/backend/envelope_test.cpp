// The request envelope: request info, encrypted request time, body digest.
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

#include "api_manager.h"
#include "backend_test_support.h"
#include "box_store.h"
#include "cache_manager.h"
#include "crypto_utils.h"
#include "support/json_dom_support.h"

namespace quendra {
namespace {

using testing::settingsFor;

constexpr qint64 kTime = 1700000000000;

class Envelope : public ::testing::Test {
protected:
    // The envelope never reaches the cache: its box stays unopened.
    BoxStore store;
    CacheManager cache{store};
    APIManager api{settingsFor(QStringLiteral("http://127.0.0.1:9/proxy/card")), cache};
};

TEST_F(Envelope, CommonRequestInfoHasClientCodeAndVersionOneUuid) {
    const Json info = api.getCommonRequestInfo();
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info.begin().key(), "client_code");
    EXPECT_EQ(info["client_code"], "Q204817");
    const QString id = toQString(info["req_id"].get<std::string>());
    static const QRegularExpression uuidV1(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuidV1.match(id).hasMatch()) << id.toStdString();
    EXPECT_NE(api.getCommonRequestInfo()["req_id"], info["req_id"]);
}

TEST_F(Envelope, EmptyBodyGetsOnlyRequestInfoAndItIsReplacedInPlace) {
    Json body = Json::object();
    api.addCommonRequestInfo(body);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_TRUE(body.contains("req_info"));

    Json twice = Json::parse(R"({"a":1,"req_info":{"x":1},"b":2})");
    api.addCommonRequestInfo(twice);
    EXPECT_EQ(twice.size(), 3u);
    EXPECT_EQ(std::next(twice.begin()).key(), "req_info");
    EXPECT_FALSE(twice["req_info"].contains("x"));
}

TEST_F(Envelope, SigningKeyIsTheTimePaddedWithTheFiller) {
    EXPECT_EQ(api.signingKey(kTime), "00000000000000000001700000000000");
    DeploymentSettings settings = settingsFor(QStringLiteral("https://example.com/proxy/card"));
    settings.keyFiller = QStringLiteral("x");
    EXPECT_EQ(APIManager(settings, cache).signingKey(42), QByteArray(30, 'x') + "42");
}

TEST_F(Envelope, BodySigningEncryptsTheTimeIntoReqId) {
    Json body = Json::parse(R"({"card_info":{"qd_card_id_list":["KB_1"]}})");
    api.addRequestValidationBodyInfo(kTime, api.addCommonRequestInfo(body));
    const Json& info = body["req_info"];
    std::vector<std::string> keys;
    for (const auto& item : info.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"client_code", "req_id", "requested_at"}));
    // Known answer, computed with the openssl tool (aes-256-cbc, base64 URL-safe).
    EXPECT_EQ(info["req_id"], "cJd5Q3twErAMS_43suAlCA==");
    EXPECT_EQ(info["requested_at"], kTime);
    EXPECT_EQ(body.begin().key(), "card_info");

    const QByteArray key = api.signingKey(kTime);
    const QByteArray cipher = QByteArray::fromBase64(
        QByteArray::fromStdString(info["req_id"].get<std::string>()),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_EQ(crypto::aes256CbcDecrypt(key, key.mid(16), cipher), "1700000000000");

    Json unsigned_ = Json::object();
    EXPECT_THROW(api.addRequestValidationBodyInfo(kTime, unsigned_), std::logic_error);
}

TEST_F(Envelope, CurrentTimesEncryptToOneBlock) {
    for (qint64 time :
         {qint64(1000000000000), APIManager::requestTime(), qint64(999999999999999)}) {
        Json body = Json::object();
        api.addRequestValidationBodyInfo(time, api.addCommonRequestInfo(body));
        EXPECT_EQ(body["req_info"]["req_id"].get<std::string>().size(), 24u) << time;
    }
}

TEST_F(Envelope, HeaderDigestCoversTheExactBodyText) {
    const QByteArray text = QByteArrayLiteral(R"({"a":"카페"})");
    const HeaderList headers = api.addRequestValidationHeaderInfo(kTime, text);
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[0].first, "req-key");
    EXPECT_EQ(headers[1], (std::pair<QByteArray, QByteArray>("Content-Type", "application/json")));
    EXPECT_EQ(headers[2], (std::pair<QByteArray, QByteArray>(
                              "Authorization", "Token 942c777ce4631ee990fb0720f47142512cc663ed")));
    // Known answer, computed with the openssl tool (HMAC-SHA256, base64 URL-safe).
    EXPECT_EQ(headers[0].second, "xeA_bZisk1EOO6UQzbINw9ZV9Td-mWqaX84xAs7zb5U=");
    EXPECT_EQ(headers[0].second, QMessageAuthenticationCode::hash(text, api.signingKey(kTime),
                                                                  QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding));

    // Same millisecond and body: same digest; one character changed: another.
    EXPECT_EQ(api.addRequestValidationHeaderInfo(kTime, text)[0].second, headers[0].second);
    QByteArray tampered = text;
    tampered[2] = 'b';
    EXPECT_NE(api.addRequestValidationHeaderInfo(kTime, tampered)[0].second, headers[0].second);
    EXPECT_NE(api.addRequestValidationHeaderInfo(kTime + 1, text)[0].second, headers[0].second);
}

TEST_F(Envelope, DefaultHeadersInOrder) {
    ASSERT_EQ(api.defaultHeaders().size(), 2u);
    EXPECT_EQ(api.defaultHeaders()[0].first, "Content-Type");
    EXPECT_EQ(api.defaultHeaders()[1].first, "Authorization");
    EXPECT_EQ(api.baseUrl(), "http://127.0.0.1:9/proxy/card");
}

struct FreshnessCase {
    const char* name;
    const char* json;
    qint64 now;
    bool valid;
};

void PrintTo(const FreshnessCase& c, std::ostream* out) {
    *out << c.name;
}

class CacheFreshness : public ::testing::TestWithParam<FreshnessCase> {};

TEST_P(CacheFreshness, StrictlyLessThanThirtyMinutes) {
    const FreshnessCase& c = GetParam();
    EXPECT_EQ(APIManager::hasValidClientCache(SharedJson::parse(c.json), c.now), c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CacheFreshness,
    ::testing::Values(FreshnessCase{"just_saved", R"({"timestamp":1000})", 1000, true},
                      FreshnessCase{"one_ms_before_stale", R"({"timestamp":1000})", 1800999, true},
                      FreshnessCase{"exactly_thirty_minutes", R"({"timestamp":1000})", 1801000,
                                    false},
                      FreshnessCase{"older", R"({"timestamp":1000})", 9000000, false},
                      FreshnessCase{"future_timestamp", R"({"timestamp":9000000})", 1000, true},
                      FreshnessCase{"empty_map", "{}", 1000, false},
                      FreshnessCase{"null_timestamp", R"({"timestamp":null})", 1000, false},
                      FreshnessCase{"text_timestamp", R"({"timestamp":"1000"})", 1000, false},
                      FreshnessCase{"array", "[1]", 1000, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddressCase {
    const char* url;
    bool allowed;
};

TEST(BackendAddress, HttpsRequiredUnlessLoopback) {
    testing::FreshCache cache;
    for (const AddressCase& c :
         {AddressCase{"http://example.com/proxy/card", false},
          AddressCase{"http://10.0.0.1:18180/proxy/card", false},
          AddressCase{"ftp://127.0.0.1/proxy/card", false}, AddressCase{"not a url", false},
          AddressCase{"http://127.0.0.1:9/proxy/card", true},
          AddressCase{"http://localhost:9/proxy/card", true},
          AddressCase{"http://[::1]:9/proxy/card", true},
          AddressCase{"https://127.0.0.1:9/proxy/card", true}}) {
        APIManager api(testing::settingsFor(QString::fromUtf8(c.url)), cache.cache);
        const auto outcome = testing::await(
            api.getCardDetailList({QStringLiteral("KB_1")}, [](const SharedJson& r) { return r; }));
        ASSERT_FALSE(outcome.value) << c.url;  // nothing listens on port 9
        const bool refused = outcome.error.find("https") != std::string::npos ||
                             outcome.error.find("not a valid URL") != std::string::npos;
        EXPECT_EQ(refused, !c.allowed) << c.url << ": " << outcome.error;
        EXPECT_EQ(api.sentRequestCount(), c.allowed ? 1 : 0) << c.url;
    }
}

TEST(BackendAddress, UnreadableCertificateAuthorityFileFailsRequests) {
    testing::FreshCache cache;
    APIManager api(testing::settingsFor(QStringLiteral("https://127.0.0.1:9/proxy/card"),
                                        QStringLiteral("/nonexistent/ca.pem")),
                   cache.cache);
    const auto outcome = testing::await(
        api.getCardDetailList({QStringLiteral("KB_1")}, [](const SharedJson& r) { return r; }));
    EXPECT_NE(outcome.error.find("certificate authority"), std::string::npos) << outcome.error;
}

}  // namespace
}  // namespace quendra
