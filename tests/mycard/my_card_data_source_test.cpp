/*
 * Tests how MyCardRepository reads cards. It lists four built-in cards without any request,
 * fetches each card's detail document from a local sample back-end over http and https, and caches
 * what it reads. It also checks that failed reads report an error and leave nothing cached, that
 * very long texts are cut, and that an unknown id or a non-https address fails before any request
 * is sent. SampleBackendProcess starts the back-end, with test certificates when tls is on.
 * managerFor points a fresh APIManager at one path on that server. All managers in a test share
 * one CacheManager. The last test drives MyCardBloc through the same repository.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include "api_manager.h"
#include "box_store.h"
#include "cache_manager.h"
#include "my_card_bloc.h"
#include "my_card_model.h"
#include "my_card_repository.h"
#include "search_context_manager.h"
#include "support/json_dom_support.h"
#include "support/sample_backend_process.h"
#include "support/test_support.h"

namespace quendra {
namespace {

// The sample back-end over http, or over https with a certificate authority
// made for the test.
class SampleBackendProcess {
public:
    // Certificates are made only when tls is on. Their cert and key paths become the process
    // arguments; without tls the process starts with no arguments.
    explicit SampleBackendProcess(bool tls)
        : certificates_(tls ? std::make_unique<testing::TestCertificates>() : nullptr),
          process_(tls ? QStringList{"--tls-cert", certificates_->certFile(), "--tls-key",
                                     certificates_->keyFile()}
                       : QStringList{}) {}
    bool isRunning() const { return process_.isRunning(); }
    QString origin() const { return process_.origin(); }
    // Empty over http, because then no certificates exist.
    QString caCertificate() const { return certificates_ ? certificates_->caFile() : QString(); }

private:
    // Declared before process_, so it is built first. The process_ initializer reads the cert and
    // key paths from it, and swapping the two members would read from a null pointer under tls.
    std::unique_ptr<testing::TestCertificates> certificates_;
    testing::SampleBackendProcess process_;
};

// Waits for the future and records a test failure, carrying the error text, when no value came. It
// then returns a default T so the test can carry on and report further checks.
template <typename T>
T await(QFuture<T> future) {
    auto outcome = testing::await(future);
    EXPECT_TRUE(outcome.value) << outcome.error;
    return outcome.value ? *outcome.value : T{};
}

// Returns only the error text of the finished future, so tests can search it for an expected
// fragment.
template <typename T>
std::string failureOf(QFuture<T> future) {
    return testing::await(future).error;
}

class MyCardDataSourceTest : public ::testing::Test {
protected:
    // A cache box of its own for each test: every first read fetches.
    testing::StoreEnvironment store{false};
    // Every APIManager built in one test shares this cache, so a later manager finds what an
    // earlier one stored.
    CacheManager cache{store.boxes};

    // The address is the server origin plus path, so the /fault/... paths let one running server
    // hand out broken documents.
    std::unique_ptr<APIManager> managerFor(const SampleBackendProcess& server,
                                           const QString& path = QStringLiteral("/my-cards")) {
        DeploymentSettings settings = DeploymentSettings::current();
        // Over https the test certificate authority is added, so the manager accepts the sample
        // server's certificate.
        if (server.origin().startsWith(QLatin1String("https")))
            settings.caCertificates = server.caCertificate();
        auto api = std::make_unique<APIManager>(settings, cache);
        api->setMyCardDataUrl(server.origin() + path);
        return api;
    }
};

TEST_F(MyCardDataSourceTest, ListHasTheFourCardsWithoutNetwork) {
    APIManager api(DeploymentSettings::current(), cache);
    MyCardRepository repository(api);
    // Listing uses no server at all: the manager here never had a my-card address set.
    const auto cards = await(repository.loadMyCard());
    ASSERT_EQ(cards.size(), 4);
    const char* const expected[][3] = {
        {"SS_00554_00", "삼성카드", "SC제일은행디지털 삼성카드"},
        {"HN_00396_00", "하나카드", "카카오페이 APEACH(어피치) 카드"},
        {"KB_00102_00", "국민카드", "BeV Ⅴ(베브 5)카드(포인트형)"},
        {"KB_00182_00", "국민카드", "KB국민 가온 올포인트카드"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cards[i]->card.qdCardId, QString::fromUtf8(expected[i][0]));
        EXPECT_EQ(cards[i]->card.qdCardCompany, QString::fromUtf8(expected[i][1]));
        EXPECT_EQ(cards[i]->cardName, QString::fromUtf8(expected[i][2]));
        EXPECT_EQ(cards[i]->card.qdCardName, cards[i]->cardName);
        EXPECT_TRUE(cards[i]->card.isLandscapeImage());
        EXPECT_TRUE(cards[i]->card.canIssue());
        EXPECT_EQ(cards[i]->card.getCardType(), CardType::credit);
        EXPECT_TRUE(cards[i]->cardNum.contains(QLatin1Char('*')));
        EXPECT_TRUE(cards[i]->card.cardImageUrl.startsWith(api.myCardDataUrl().section('/', 0, 2)))
            << cards[i]->card.cardImageUrl.toStdString();
    }
    // Listing alone sent nothing, so the card list and image addresses are built locally.
    EXPECT_EQ(api.sentRequestCount(), 0);
    // Every call gives new card objects.
    EXPECT_NE(await(repository.loadMyCard())[0].get(), cards[0].get());
}

class MyCardDocumentsTest : public MyCardDataSourceTest,
                            public ::testing::WithParamInterface<bool> {};

// Runs once over http and once over https through the instantiation below.
TEST_P(MyCardDocumentsTest, FetchesEachDocumentOnceWithinTheCacheWindow) {
    SampleBackendProcess server(GetParam());
    ASSERT_TRUE(server.isRunning());
    const auto api = managerFor(server);
    MyCardRepository repository(*api);
    const auto cards = await(repository.loadMyCard());
    for (const auto& card : cards) {
        const auto read = await(repository.getMyCardDetail(card));
        // The detail read fills the card object it was given and hands that same object back.
        EXPECT_EQ(read.get(), card.get());
        // The newest month: September of this year, as the back-end serves it.
        EXPECT_EQ(card->year, QString::number(QDate::currentDate().year()));
        EXPECT_EQ(card->month, QStringLiteral("9"));
        EXPECT_FALSE(card->yearMonthKeys.isEmpty());
        // Each card's document is stored under "my_card_detail_" followed by its qdCardId.
        const Json cached = testing::ordered(
            cache.loadJSON(QStringLiteral("my_card_detail_") + card->card.qdCardId));
        EXPECT_TRUE(APIManager::hasValidClientCache(testing::dom(cached)));
    }
    // One request per card, four in total.
    EXPECT_EQ(api->sentRequestCount(), 4);

    // The second read within 30 minutes comes from the cache.
    const auto again = await(repository.loadMyCard());
    for (const auto& card : again) await(repository.getMyCardDetail(card));
    // Still four: the cached documents are used and nothing new goes out.
    EXPECT_EQ(api->sentRequestCount(), 4);
    // Setting another year's September on a cached card still counts as valid data here.
    again[1]->year = QStringLiteral("2022");
    again[1]->month = QStringLiteral("9");
    EXPECT_TRUE(again[1]->hasValidData());
}

// The bool parameter names each run "http" or "https" in test output.
INSTANTIATE_TEST_SUITE_P(HttpAndHttps, MyCardDocumentsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "https" : "http"; });

TEST_F(MyCardDataSourceTest, FailuresAreClearAndNotCached) {
    SampleBackendProcess server(false);
    ASSERT_TRUE(server.isRunning());
    // Each fault path makes the server send one broken document, paired with a fragment the error
    // text must contain.
    const struct {
        const char* fault;
        const char* message;
    } cases[] = {
        {"status500", "HTTP 500"},
        {"non-json", "is not JSON"},
        {"array", "is a JSON array"},
        {"drop", "failed"},
        {"error-200", "no month has both"},
        {"deep", "nests deeper than 64 levels"},
        // Approvals of 2^62 won each: no card spends that much.
        {"huge-amounts", "\"approved_amt\" holds an implausible amount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const auto api = managerFor(server, QStringLiteral("/fault/%1/my-cards").arg(c.fault));
        MyCardRepository repository(*api);
        // The first listed card is SS_00554_00 (see the first test), which is why that cache key
        // is checked below.
        const auto card = await(repository.loadMyCard())[0];
        const std::string failure = failureOf(repository.getMyCardDetail(card));
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
        // Exactly one request per broken read: a fresh manager per fault keeps the count separate.
        EXPECT_EQ(api->sentRequestCount(), 1);
        EXPECT_FALSE(APIManager::hasValidClientCache(
            cache.loadJSON(QStringLiteral("my_card_detail_SS_00554_00"))));
        // A failed read leaves the card marked as not loaded.
        EXPECT_FALSE(card->isDetailInfoLoaded);
    }
    // The next request against the healthy documents goes out and reads.
    const auto api = managerFor(server);
    MyCardRepository repository(*api);
    const auto card = await(repository.loadMyCard())[0];
    await(repository.getMyCardDetail(card));
    // The faults cached nothing, so this read goes out once and succeeds.
    EXPECT_EQ(api->sentRequestCount(), 1);
    EXPECT_FALSE(card->yearMonthKeys.isEmpty());
}

TEST_F(MyCardDataSourceTest, HugeTextsOfADocumentArriveCutForDisplay) {
    SampleBackendProcess server(false);
    ASSERT_TRUE(server.isRunning());
    const auto api = managerFor(server, QStringLiteral("/fault/huge-text/my-cards"));
    MyCardRepository repository(*api);
    const auto card = await(repository.loadMyCard())[0];
    await(repository.getMyCardDetail(card));
    // Counts texts that end in the ellipsis character U+2026, the mark left by cutting.
    int cut = 0;
    for (const auto& [key, monthly] : card->monthlyPerformances) {
        for (const auto& performance : monthly->performances) {
            QStringList texts{performance->repBenfDescSimple};
            for (const auto& approval : performance->approvals) texts << approval->merchantName;
            for (const QString& text : texts) {
                // One above the limit leaves room for the appended ellipsis.
                EXPECT_LE(text.size(), kMaxDisplayTextLength + 1) << key.toStdString();
                cut += text.endsWith(QChar(0x2026)) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(cut, 2);  // the first performance's description and first merchant
}

TEST_F(MyCardDataSourceTest, UnknownCardsAndUnsafeAddressesFailBeforeAnyRequest) {
    APIManager api(DeploymentSettings::current(), cache);
    auto stranger = MyCardModel::convenient("x");
    // No known document matches this id, so the read fails without any request.
    stranger->card.qdCardId = QStringLiteral("../cards");
    MyCardRepository repository(api);
    EXPECT_NE(failureOf(repository.getMyCardDetail(stranger)).find("no my-card document"),
              std::string::npos);
    const auto card = await(repository.loadMyCard())[0];
    // After switching to a plain http address at a non-local host, the read fails with an error
    // that names https.
    api.setMyCardDataUrl(QStringLiteral("http://quendra.example/my-cards"));
    EXPECT_NE(failureOf(repository.getMyCardDetail(card)).find("https"), std::string::npos);
    EXPECT_EQ(api.sentRequestCount(), 0);
}

TEST_F(MyCardDataSourceTest, DeadServerGivesAnError) {
    // The server runs only inside this block. Its port is read there and is closed once the server
    // is destroyed.
    quint16 port = 0;
    {
        SampleBackendProcess server(false);
        ASSERT_TRUE(server.isRunning());
        port = server.origin().section(':', -1).toUShort();
    }
    APIManager api(DeploymentSettings::current(), cache);
    // Nothing listens on this port now, so the read must fail and the card must stay unloaded.
    api.setMyCardDataUrl(QStringLiteral("http://127.0.0.1:%1/my-cards").arg(port));
    MyCardRepository repository(api);
    const auto card = await(repository.loadMyCard())[0];
    EXPECT_FALSE(failureOf(repository.getMyCardDetail(card)).empty());
    EXPECT_FALSE(card->isDetailInfoLoaded);
}

TEST_F(MyCardDataSourceTest, MyCardBlocLoadsAMonthFromTheSampleBackend) {
    SampleBackendProcess server(false);
    ASSERT_TRUE(server.isRunning());
    const auto api = managerFor(server);
    // The bloc gets its own shared repository over the same manager, so sentRequestCount covers
    // the bloc's requests.
    MyCardBloc bloc(std::make_shared<MyCardRepository>(*api));
    // The month change makes the bloc fill pageModel with the four cards; qWaitFor runs the event
    // loop for up to five seconds.
    bloc.add<MyCardEventMonthChanged>("2022", "9");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.pageModel()->cards.size() == 4; }, 5000));
    // One load event per card; all four must report loaded within fifteen seconds.
    for (const auto& card : bloc.pageModel()->cards) bloc.add<MyCardEventLoadDetailInfo>(card);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& card : bloc.pageModel()->cards)
                if (!card->isDetailInfoLoaded) return false;
            return true;
        },
        15000));
    EXPECT_EQ(bloc.state()->toString(), instanceText("MyCardStateDetailInfoLoaded"));
    // One request per card, exactly as in the repository tests.
    EXPECT_EQ(api->sentRequestCount(), 4);
}

}  // namespace
}  // namespace quendra
