// The endpoints and the repository against the real sample back-end, over
// http and https, including the server's own checks and injected faults.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include "api_manager.h"
#include "backend_test_support.h"
#include "box.h"
#include "cache_manager.h"
#include "card_detail_reader.h"
#include "card_repository.h"
#include "search_context_manager.h"
#include "search_result_model.h"
#include "support/json_dom_support.h"
#include "support/process_memory.h"
#include "support/sample_backend_process.h"

namespace quendra {
namespace {

using testing::await;
using testing::settingsFor;

class SampleBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        http_ = new testing::SampleBackendProcess();
        certificates_ = new testing::TestCertificates();
        https_ = new testing::SampleBackendProcess(
            {QStringLiteral("--tls-cert"), certificates_->certFile(), QStringLiteral("--tls-key"),
             certificates_->keyFile()});
    }
    static void TearDownTestSuite() {
        delete http_;
        delete https_;
        delete certificates_;
    }

    bool cached(const QString& rawKey) const {
        return fresh.cache.getBox().get(CacheManager::getCacheKey(rawKey)).has_value();
    }
    QString firstPageKey() { return search.getSearchContextModel().getCacheKey(); }

    static testing::SampleBackendProcess* http_;
    static testing::SampleBackendProcess* https_;
    static testing::TestCertificates* certificates_;

    testing::FreshCache fresh;
    SearchContextManager search;
    APIManager api{settingsFor(http_->baseUrl()), fresh.cache};
    CardRepository repository{api, search};
};

testing::SampleBackendProcess* SampleBackend::http_ = nullptr;
testing::SampleBackendProcess* SampleBackend::https_ = nullptr;
testing::TestCertificates* SampleBackend::certificates_ = nullptr;

struct RawAnswer {
    int status = 0;
    QByteArray body;
};

RawAnswer postRaw(const QString& url, const QByteArray& body, const HeaderList& headers) {
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    QNetworkReply* reply = network.post(request, body);
    EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
    RawAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                     reply->readAll()};
    delete reply;
    return answer;
}

enum class Tamper {
    none,
    bodyAfterSigning,
    wrongToken,
    staleTime,
    futureTime,
    reqIdOfOtherTime,
    wrongClientCode,
    malformedToken,
    malformedClientCode
};

struct CheckCase {
    const char* name;
    Tamper tamper;
    int status;
    const char* reason;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class ServerChecks : public SampleBackend, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ServerChecks, SignedRequestsAreCheckedStrictly) {
    const CheckCase& c = GetParam();
    DeploymentSettings settings = settingsFor(http_->baseUrl());
    if (c.tamper == Tamper::wrongClientCode) settings.clientCode = QStringLiteral("Q999999");
    if (c.tamper == Tamper::malformedClientCode) settings.clientCode = QStringLiteral("QUENDRA");
    APIManager signer(settings, fresh.cache);

    qint64 time = APIManager::requestTime();
    if (c.tamper == Tamper::staleTime) time -= 6 * 60 * 1000;
    if (c.tamper == Tamper::futureTime) time += 6 * 60 * 1000;
    Json body = Json::parse(R"({"card_info":{"qd_card_id_list":["KB_00100_00"]}})");
    signer.addRequestValidationBodyInfo(time, signer.addCommonRequestInfo(body));
    if (c.tamper == Tamper::reqIdOfOtherTime) {
        time += 1;  // req_id still holds the earlier time
        body["req_info"]["requested_at"] = time;
    }
    QByteArray text = QByteArray::fromStdString(dumpCompact(body));
    HeaderList headers = signer.addRequestValidationHeaderInfo(time, text);
    if (c.tamper == Tamper::bodyAfterSigning) text.replace("KB_00100_00", "KB_00107_00");
    if (c.tamper == Tamper::wrongToken) {
        headers[2].second = "Token 0123456789abcdef0123456789abcdef01234567";
    }
    if (c.tamper == Tamper::malformedToken) {
        headers[2].second = "Token 0123456789ABCDEF0123456789ABCDEF01234567";
    }

    const RawAnswer answer = postRaw(http_->baseUrl() + QStringLiteral("/detail"), text, headers);
    EXPECT_EQ(answer.status, c.status) << answer.body.toStdString();
    if (c.status == 200) {
        const Json response = Json::parse(answer.body.toStdString());
        EXPECT_EQ(response["result"]["detail_results"][0]["qd_card_id"], "KB_00100_00");
    } else {
        const Json response = Json::parse(answer.body.toStdString());
        EXPECT_NE(response["error"]["message"].get<std::string>().find(c.reason), std::string::npos)
            << answer.body.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerChecks,
    ::testing::Values(CheckCase{"accepted", Tamper::none, 200, ""},
                      CheckCase{"tampered_body", Tamper::bodyAfterSigning, 401, "req-key"},
                      CheckCase{"wrong_token", Tamper::wrongToken, 401, "Authorization"},
                      CheckCase{"stale_time", Tamper::staleTime, 401, "time window"},
                      CheckCase{"future_time", Tamper::futureTime, 401, "time window"},
                      CheckCase{"req_id_of_other_time", Tamper::reqIdOfOtherTime, 401, "req_id"},
                      CheckCase{"wrong_client_code", Tamper::wrongClientCode, 401,
                                "client_code is missing or unknown"},
                      CheckCase{"malformed_token", Tamper::malformedToken, 401,
                                "not 40 lower-case hexadecimal characters"},
                      CheckCase{"malformed_client_code", Tamper::malformedClientCode, 401,
                                "not 7 characters of digits and one capital letter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleBackendOptions, RefusesToStartWithATokenOrCodeOfAnotherForm) {
    const QStringList refused[] = {
        {"--api-token", "sample-api-token"},
        {"--api-token", "942C777CE4631EE990FB0720F47142512CC663ED"},
        {"--client-code", "QUENDRA_DESKTOP"},
        {"--client-code", "1234567"},
        {"--client-code", "QA12345"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess backend;
        backend.start(QStringLiteral(QUENDRA_BIN_DIR "/quendra-sample-backend"),
                      QStringList{"--port", "0"} + args);
        ASSERT_TRUE(backend.waitForFinished(10000));
        EXPECT_EQ(backend.exitCode(), 2);
        EXPECT_FALSE(backend.readAllStandardOutput().contains("listening"));
    }
}

TEST_F(SampleBackend, WrongTokenFailsTheSearchWithTheStatus) {
    DeploymentSettings settings = settingsFor(http_->baseUrl());
    settings.apiToken = QStringLiteral("0000000000000000000000000000000000000000");
    APIManager wrong(settings, fresh.cache);
    CardRepository wrongRepository(wrong, search);
    const auto outcome = await(wrongRepository.loadAll());
    EXPECT_FALSE(outcome.value);
    EXPECT_NE(outcome.error.find("HTTP 401"), std::string::npos) << outcome.error;
    EXPECT_FALSE(cached(firstPageKey()));
}

TEST_F(SampleBackend, ACorruptCacheEntryIsFetchedAgainAndOverwritten) {
    const QString storeKey = CacheManager::getCacheKey(firstPageKey());
    fresh.cache.getBox().put(storeKey, QStringLiteral("{\"result\": [trunc"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto outcome = await(repository.loadAll());
        ASSERT_TRUE(outcome.value) << outcome.error;
        EXPECT_EQ(outcome.value->size(), 50);
    }
    const Json stored = testing::ordered(fresh.cache.loadJSON(firstPageKey()));
    EXPECT_TRUE(APIManager::hasValidClientCache(testing::dom(stored)));
}

TEST_F(SampleBackend, AFreshEntryThatDoesNotReadIsFetchedAgain) {
    // What an earlier version could keep: a failure sent with status 200 (read
    // then as a page without cards), and a tree too deep to build.
    const std::string now = std::to_string(QDateTime::currentMSecsSinceEpoch());
    std::string deep;
    for (int i = 0; i < 100'000; ++i) deep += "[";
    deep += std::string(100'000, ']');
    const std::string entries[] = {
        R"({"error":{"code":"internal","message":"failure"},"timestamp":)" + now + "}",
        R"({"result":{"search_results":[],"x":)" + deep + R"(},"timestamp":)" + now + "}",
    };
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry.substr(0, 40));
        fresh.cache.getBox().put(CacheManager::getCacheKey(firstPageKey()),
                                 QString::fromStdString(entry));
        const int sent = api.sentRequestCount();
        const auto outcome = await(repository.loadAll());
        ASSERT_TRUE(outcome.value) << outcome.error;
        EXPECT_EQ(outcome.value->size(), 50);
        EXPECT_EQ(api.sentRequestCount(), sent + 1);
    }
}

TEST_F(SampleBackend, TwoPagesOfFiftyGiveHundredCardsInOrder) {
    const auto first = await(repository.loadAll());
    ASSERT_TRUE(first.value) << first.error;
    ASSERT_EQ(first.value->size(), 50);
    EXPECT_GT(search.lastSearchResult->qdCardIdCount, 100);
    EXPECT_TRUE(search.hasNextPage());
    EXPECT_TRUE(cached(QStringLiteral("keyword:||")));

    const auto second = await(repository.loadNextPage());
    ASSERT_TRUE(second.value) << second.error;
    ASSERT_EQ(second.value->size(), 100);
    EXPECT_EQ(second.value->mid(0, 50), *first.value);
    EXPECT_EQ(search.collectedCards, *second.value);
    EXPECT_EQ(search.lastSearchResult->cards.size(), 50);
    EXPECT_NE(second.value->at(50), second.value->at(0));
    EXPECT_EQ(api.sentRequestCount(), 2);
    EXPECT_TRUE(cached(QStringLiteral("keyword:||nextPage:NP50")));

    // A new search starts the collection again.
    const auto again = await(repository.loadAll());
    ASSERT_TRUE(again.value) << again.error;
    EXPECT_EQ(search.collectedCards.size(), 50);
}

TEST_F(SampleBackend, LastPageHasNoNextPage) {
    search.keyword = QStringLiteral("주유");
    for (const char* label : {"국민카드", "신용"}) {
        for (auto& category : search.searchOptions) {
            for (SearchOption& option : category) {
                if (option.label == QString::fromUtf8(label)) search.updateSearchOption(option);
            }
        }
    }
    const auto page = await(repository.loadAll());
    ASSERT_TRUE(page.value) << page.error;
    ASSERT_FALSE(page.value->isEmpty());
    EXPECT_LT(page.value->size(), 50);
    EXPECT_FALSE(search.hasNextPage());
    EXPECT_EQ(search.lastSearchResult->qdCardIdCount, page.value->size());
    for (const CardModel& card : *page.value) {
        EXPECT_EQ(card.qdCardCompany, "국민카드");
        EXPECT_EQ(card.getCardType(), CardType::credit);
        EXPECT_TRUE(card.canIssue());
        EXPECT_FALSE(card.keywordHitInfo.convertKeywordHitList.isEmpty())
            << card.qdCardId.toStdString();
        EXPECT_TRUE(
            card.cardImageUrl.startsWith(http_->origin() + QStringLiteral("/card-images/")));
    }
}

TEST_F(SampleBackend, KeywordHitsDescribeTheMatch) {
    search.keyword = QStringLiteral("카페");
    const auto page = await(repository.loadAll());
    ASSERT_TRUE(page.value) << page.error;
    ASSERT_FALSE(page.value->isEmpty());
    for (const CardModel& card : *page.value) {
        const auto& hits = card.keywordHitInfo;
        EXPECT_EQ(hits.inputKeywordHitList, QStringList{QStringLiteral("카페")});
        ASSERT_FALSE(hits.convertKeywordHitList.isEmpty());
        const QString summary = card.getSummary();
        EXPECT_TRUE(std::any_of(hits.convertKeywordHitList.begin(),
                                hits.convertKeywordHitList.end(),
                                [&](const QString& word) { return summary.contains(word); }))
            << summary.toStdString();
    }
    search.keyword = QStringLiteral("없는검색어");
    const auto none = await(repository.loadAll());
    ASSERT_TRUE(none.value) << none.error;
    EXPECT_TRUE(none.value->isEmpty());
    EXPECT_FALSE(search.hasNextPage());
}

TEST_F(SampleBackend, FreshCacheEntryAnswersWithoutAnyRequest) {
    const auto first = await(repository.loadAll());
    ASSERT_TRUE(first.value) << first.error;

    // Nothing listens on port 1: only the cache can answer.
    APIManager offline(settingsFor(QStringLiteral("http://127.0.0.1:1/proxy/card")), fresh.cache);
    CardRepository offlineRepository(offline, search);
    const auto second = await(offlineRepository.loadAll());
    ASSERT_TRUE(second.value) << second.error;
    EXPECT_EQ(*second.value, *first.value);
    EXPECT_EQ(offline.sentRequestCount(), 0);
}

TEST_F(SampleBackend, EntryAgedThirtyMinutesIsRefetched) {
    ASSERT_TRUE(await(repository.loadAll()).value);
    // Age the entry to exactly 30 minutes and empty its cards.
    Json aged = testing::ordered(fresh.cache.loadJSON(firstPageKey()));
    aged["result"]["search_results"] = Json::array();
    fresh.cache.saveJSON(firstPageKey(), aged,
                         QDateTime::currentMSecsSinceEpoch() - APIManager::kCacheValidityMs);

    APIManager offline(settingsFor(QStringLiteral("http://127.0.0.1:1/proxy/card")), fresh.cache);
    CardRepository offlineRepository(offline, search);
    const auto failed = await(offlineRepository.loadAll());
    EXPECT_FALSE(failed.value) << "a stale entry must not be used as a fallback";
    EXPECT_EQ(offline.sentRequestCount(), 1);

    const auto refetched = await(repository.loadAll());
    ASSERT_TRUE(refetched.value) << refetched.error;
    EXPECT_EQ(refetched.value->size(), 50);
    EXPECT_EQ(api.sentRequestCount(), 2);
    EXPECT_TRUE(APIManager::hasValidClientCache(fresh.cache.loadJSON(firstPageKey())));
}

TEST_F(SampleBackend, CardDetailByIdIsCachedUnderTheId) {
    const auto card = await(repository.getCardDetailById(QStringLiteral("SS_00121_00")));
    ASSERT_TRUE(card.value) << card.error;
    EXPECT_EQ(card.value->qdCardId, "SS_00121_00");
    EXPECT_EQ(card.value->qdCardCompany, "삼성카드");
    EXPECT_FALSE(card.value->benefits.isEmpty());
    EXPECT_TRUE(cached(QStringLiteral("SS_00121_00")));

    const auto list = await(api.getCardDetailList(
        {QStringLiteral("HD_00100_00"), QStringLiteral("KB_00100_00")}, readCardDetailResponse));
    ASSERT_TRUE(list.value) << list.error;
    ASSERT_EQ(list.value->size(), 2);
    EXPECT_EQ(list.value->at(0).qdCardId, "HD_00100_00");
    EXPECT_TRUE(cached(QStringLiteral("HD_00100_00|KB_00100_00")));

    const auto missing = await(repository.getCardDetailById(QStringLiteral("XX_0")));
    EXPECT_FALSE(missing.value);
    EXPECT_NE(missing.error.find("no card with id XX_0"), std::string::npos) << missing.error;
}

// The cards of the built-in my-card list are catalogue cards with pictures.
TEST_F(SampleBackend, TheFourMyCardsAreInTheCatalogue) {
    const std::pair<const char*, const char*> cards[] = {
        {"SS_00554_00", "SC제일은행디지털 삼성카드"},
        {"HN_00396_00", "카카오페이 APEACH(어피치) 카드"},
        {"KB_00102_00", "BeV Ⅴ(베브 5)카드(포인트형)"},
        {"KB_00182_00", "KB국민 가온 올포인트카드"}};
    QNetworkAccessManager network;
    for (const auto& [id, name] : cards) {
        const auto card = await(repository.getCardDetailById(QString::fromUtf8(id)));
        ASSERT_TRUE(card.value) << id << ": " << card.error;
        EXPECT_EQ(card.value->qdCardName, QString::fromUtf8(name));
        QNetworkReply* reply = network.get(
            QNetworkRequest(QUrl(http_->origin() + QStringLiteral("/card-images/%1.png").arg(id))));
        ASSERT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << id;
        EXPECT_TRUE(reply->readAll().startsWith("\x89PNG")) << id;
        delete reply;
    }
}

// The month keys, periods and approval times of a served my-card document.
struct ServedDates {
    QStringList months;  // performance and benefit keys
    QStringList periods;
    QStringList times;
};

ServedDates servedDates(const Json& document) {
    ServedDates dates;
    const Json& result = document["result"];
    for (const Json& month : result["perf_result"]["monthly_perf_calc_result_list"]) {
        dates.months << QString::fromStdString(month["perf_yyyymm"].get<std::string>());
        for (const Json& perf : month["perf_calc_result_list"]) {
            dates.periods << QString::fromStdString(perf["perf_sum_period"].get<std::string>());
            for (const Json& approval : perf["card_approval_details"])
                dates.times << QString::fromStdString(
                    approval["approved_dtime"].get<std::string>());
        }
    }
    for (const Json& month : result["benf_result"]["monthly_benf_calc_result_list"])
        dates.months << QString::fromStdString(month["benf_yyyymm"].get<std::string>());
    return dates;
}

// The documents' current-year months are served as months of the server's year,
// so that the app's month picker finds data in any year; 2022 stays as it is.
TEST(SampleBackendDocuments, CurrentYearMonthsAreServedForTheServersYear) {
    testing::FreshCache fresh;
    const int thisYear = QDate::currentDate().year();
    for (const int year : {2027, thisYear}) {
        testing::SampleBackendProcess server(
            year == thisYear
                ? QStringList{}
                : QStringList{QStringLiteral("--current-year"), QString::number(year)});
        APIManager api{testing::settingsFor(server.baseUrl()), fresh.cache};
        const auto outcome = await(api.getJsonObject(
            QUrl(server.origin() + QStringLiteral("/my-cards/SS_00554_00.json"))));
        ASSERT_TRUE(outcome.value) << outcome.error;
        const ServedDates dates = servedDates(*outcome.value);
        const QString y = QString::number(year);
        for (const char* month : {"04", "05", "06", "07", "08", "09"}) {
            EXPECT_TRUE(dates.months.contains(y + QLatin1String(month))) << year << month;
            EXPECT_TRUE(dates.months.contains(QStringLiteral("2022") + QLatin1String(month)));
        }
        for (const QString& month : dates.months)
            EXPECT_TRUE(month.startsWith(y) || month.startsWith(QStringLiteral("2022")))
                << month.toStdString();
        EXPECT_TRUE(dates.periods.contains(y + ".09.01 ~ " + y + ".09.30"));
        for (const QString& period : dates.periods)
            EXPECT_EQ(period.count(y) + period.count(QStringLiteral("2022")), 2)
                << period.toStdString();
        for (const QString& time : dates.times)
            EXPECT_TRUE(time.startsWith(y) || time.startsWith(QStringLiteral("2022")))
                << time.toStdString();
    }
}

struct FaultCase {
    const char* fault;
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.fault;
}

class Faults : public SampleBackend, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, FailWithNothingCachedAndTheNextGoodRequestSucceeds) {
    const FaultCase& c = GetParam();
    APIManager faulty(settingsFor(http_->baseUrl(QString::fromUtf8(c.fault))), fresh.cache);
    CardRepository faultyRepository(faulty, search);

    const auto page = await(faultyRepository.loadAll());
    EXPECT_FALSE(page.value);
    EXPECT_NE(page.error.find(c.message), std::string::npos) << page.error;
    EXPECT_FALSE(cached(firstPageKey()));
    EXPECT_FALSE(search.lastSearchResult);

    const auto detail = await(faultyRepository.getCardDetailById(QStringLiteral("KB_00100_00")));
    EXPECT_FALSE(detail.value);
    EXPECT_FALSE(cached(QStringLiteral("KB_00100_00")));

    const auto good = await(repository.loadAll());
    ASSERT_TRUE(good.value) << good.error;
    EXPECT_EQ(good.value->size(), 50);
    EXPECT_TRUE(cached(firstPageKey()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Faults,
    ::testing::Values(FaultCase{"status500", "HTTP 500 to /search: injected server failure"},
                      FaultCase{"non-json", "is not JSON"},
                      FaultCase{"array", "is a JSON array, not an object"},
                      FaultCase{"drop", "failed"},
                      FaultCase{"bad-shape", "search_results[0] is a number"},
                      FaultCase{"hang", "within 10 seconds"},
                      // A failure the back-end sends with status 200.
                      FaultCase{"error-200", "no \"result\" object but an \"error\""},
                      FaultCase{"deep", "nests deeper than 64 levels"}),
    [](const auto& info) {
        std::string name = info.param.fault;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(SampleBackend, EndlessBodiesAreCutOffAtTheLimitWithoutTakingMemory) {
    ASSERT_TRUE(quendra::testing::resetPeakResident());
    const long residentBefore = quendra::testing::statusKb("VmRSS");
    ASSERT_GT(residentBefore, 0);
    const long long heapBefore = quendra::testing::heapInUseBytes();
    ASSERT_GT(heapBefore, 0);
    APIManager endless(settingsFor(http_->baseUrl(QStringLiteral("endless"))), fresh.cache);
    endless.setMyCardDataUrl(http_->origin() + QStringLiteral("/fault/endless/my-cards"));
    CardRepository endlessRepository(endless, search);
    const QString document = QStringLiteral("my_card_detail_SS_00554_00");
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto page = await(endlessRepository.loadAll());
        EXPECT_NE(page.error.find("answer to /search is longer than 8388608 bytes"),
                  std::string::npos)
            << page.error;
        const auto detail = await(endless.getMyCardDetail(QStringLiteral("SS_00554_00"),
                                                          [](const SharedJson&) { return true; }));
        EXPECT_NE(detail.error.find("is longer than 8388608 bytes"), std::string::npos)
            << detail.error;
    }
    // The peak: the limit, what is read past it before the abort, and the parts in flight.
    const long peakKb = quendra::testing::statusKb("VmHWM");
    EXPECT_LT(peakKb - residentBefore, 64 * 1024) << residentBefore << " KiB before";
    // Afterwards nothing of the six bodies (8 MiB each) is held. The heap, not the
    // resident size: freed pages go back to the system when the allocator likes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long long heldBytes = quendra::testing::heapInUseBytes() - heapBefore;
    EXPECT_LT(heldBytes, 8ll * 1024 * 1024) << heapBefore << " bytes before";
    EXPECT_FALSE(cached(firstPageKey()));
    EXPECT_FALSE(cached(document));

    const auto good = await(repository.loadAll());
    ASSERT_TRUE(good.value) << good.error;
    EXPECT_EQ(good.value->size(), 50);
}

TEST_F(SampleBackend, TheSizeLimitIsADeploymentSetting) {
    // An ordinary page is about 100 KB: a smaller limit refuses it by its length.
    DeploymentSettings small = settingsFor(http_->baseUrl());
    small.maxResponseBytes = 10'000;
    APIManager limited(small, fresh.cache);
    CardRepository limitedRepository(limited, search);
    const auto page = await(limitedRepository.loadAll());
    EXPECT_NE(page.error.find("longer than 10000 bytes"), std::string::npos) << page.error;
    EXPECT_FALSE(cached(firstPageKey()));

    DeploymentSettings unreadable = settingsFor(http_->baseUrl());
    unreadable.maxResponseBytes = 0;  // what a setting that is not a positive number gives
    APIManager refusing(unreadable, fresh.cache);
    CardRepository refusingRepository(refusing, search);
    const auto refused = await(refusingRepository.loadAll());
    EXPECT_NE(refused.error.find("maxResponseBytes"), std::string::npos) << refused.error;
    EXPECT_EQ(refusing.sentRequestCount(), 0);
}

TEST_F(SampleBackend, HugeTextsArriveCutForDisplay) {
    APIManager huge(settingsFor(http_->baseUrl(QStringLiteral("huge-text"))), fresh.cache);
    CardRepository hugeRepository(huge, search);
    const auto page = await(hugeRepository.loadAll());
    ASSERT_TRUE(page.value) << page.error;
    const auto detail = await(hugeRepository.getCardDetailById(QStringLiteral("KB_00100_00")));
    ASSERT_TRUE(detail.value) << detail.error;
    for (const CardModel& card : {page.value->first(), *detail.value}) {
        SCOPED_TRACE(card.qdCardId.toStdString());
        for (const QString& text :
             {card.qdCardName, card.titleBenefitSummary(), card.getSummary()}) {
            EXPECT_EQ(text.size(), kMaxDisplayTextLength + 1);
            EXPECT_TRUE(text.startsWith(QStringLiteral("가나다라마바사 가나다")));
            EXPECT_TRUE(text.endsWith(QChar(0x2026)));
        }
    }
    // Ordinary texts stay whole.
    EXPECT_FALSE(page.value->at(1).qdCardName.isEmpty());
    EXPECT_FALSE(page.value->at(1).qdCardName.endsWith(QChar(0x2026)));
}

// Parsing and reading an answer of megabytes must not hold the window; what
// the caller gets next runs on the window's thread again.
TEST_F(SampleBackend, AnswersAreReadOffTheWindowThreadAndDeliveredOnIt) {
    QThread* readOn = nullptr;
    QThread* deliveredOn = nullptr;
    const auto reader = [&readOn](const SharedJson& response) {
        readOn = QThread::currentThread();
        return SearchResultModel::fromJson(response);
    };
    const auto page =
        await(api.getSearchResult(search.getSearchContextModel().toJson(), firstPageKey(), reader)
                  .then([&deliveredOn](SearchResultModel result) {
                      deliveredOn = QThread::currentThread();
                      return result.cards.size();
                  }));
    ASSERT_TRUE(page.value) << page.error;
    EXPECT_EQ(*page.value, 50);
    EXPECT_NE(readOn, nullptr);
    EXPECT_NE(readOn, QThread::currentThread());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_TRUE(cached(firstPageKey()));
}

TEST_F(SampleBackend, ShortDelayStillAnswers) {
    APIManager slow(settingsFor(http_->baseUrl(QStringLiteral("delay-300"))), fresh.cache);
    CardRepository slowRepository(slow, search);
    const auto page = await(slowRepository.loadAll());
    ASSERT_TRUE(page.value) << page.error;
    EXPECT_EQ(page.value->size(), 50);
}

TEST_F(SampleBackend, HttpsWithTrustedAuthority) {
    APIManager secure(settingsFor(https_->baseUrl(), certificates_->caFile()), fresh.cache);
    CardRepository secureRepository(secure, search);
    const auto page = await(secureRepository.loadAll());
    ASSERT_TRUE(page.value) << page.error;
    EXPECT_EQ(page.value->size(), 50);
    EXPECT_TRUE(page.value->first().cardImageUrl.startsWith(QStringLiteral("https://127.0.0.1:")));

    // The same server under its other certified name.
    APIManager byName(
        settingsFor(QStringLiteral("https://localhost:%1/proxy/card").arg(https_->port()),
                    certificates_->caFile()),
        fresh.cache);
    const auto card =
        await(byName.getCardDetailList({QStringLiteral("NH_00100_00")}, readCardDetailResponse));
    ASSERT_TRUE(card.value) << card.error;
    EXPECT_EQ(card.value->size(), 1);
}

TEST_F(SampleBackend, UntrustedCertificateIsRefused) {
    APIManager untrusted(settingsFor(https_->baseUrl()), fresh.cache);
    CardRepository untrustedRepository(untrusted, search);
    const auto page = await(untrustedRepository.loadAll());
    EXPECT_FALSE(page.value);
    EXPECT_FALSE(page.error.empty());
    EXPECT_FALSE(cached(firstPageKey()));
}

}  // namespace
}  // namespace quendra

namespace quendra {
namespace {

// A small catalogue and two documents of its own, from the fixtures.
class SmallCatalogue : public ::testing::Test {
protected:
    testing::FreshCache fresh;
    testing::SampleBackendProcess server{
        {QStringLiteral("--data-dir"), QStringLiteral(QUENDRA_TEST_FIXTURES "/backend/data")}};
    APIManager api{testing::settingsFor(server.baseUrl()), fresh.cache};
};

TEST_F(SmallCatalogue, SearchFiltersAndHits) {
    SearchContextManager search;
    CardRepository repository(api, search);
    const auto all = testing::await(repository.loadAll());
    ASSERT_TRUE(all.value) << all.error;
    ASSERT_EQ(all.value->size(), 2);  // the third card cannot be issued
    EXPECT_EQ(all.value->at(0).qdCardId, "KB_1");
    EXPECT_FALSE(search.hasNextPage());

    search.keyword = QStringLiteral("카페");
    const auto cafe = testing::await(repository.loadAll());
    ASSERT_TRUE(cafe.value) << cafe.error;
    ASSERT_EQ(cafe.value->size(), 1);
    EXPECT_EQ(cafe.value->at(0).keywordHitInfo.convertKeywordHitList,
              (QStringList{QStringLiteral("카페"), QStringLiteral("스타벅스")}));
    EXPECT_EQ(cafe.value->at(0).getSummary(), "카페 10% 할인 - 스타벅스");
}

TEST_F(SmallCatalogue, DocumentsByGet) {
    struct Case {
        QString path;
        const char* error;  // "" when the document is expected
    };
    for (const Case& c :
         {Case{QStringLiteral("/my-cards/KB_00102_00.json"), ""},
          Case{QStringLiteral("/my-cards/NONE_1.json"), "HTTP 404"},
          Case{QStringLiteral("/my-cards/ARRAY_1.json"), "is a JSON array"},
          Case{QStringLiteral("/fault/status500/my-cards/KB_00102_00.json"), "HTTP 500"},
          Case{QStringLiteral("/fault/non-json/my-cards/KB_00102_00.json"), "is not JSON"},
          Case{QStringLiteral("/fault/drop/my-cards/KB_00102_00.json"), "failed"}}) {
        const auto outcome = testing::await(api.getJsonObject(QUrl(server.origin() + c.path)));
        if (*c.error == '\0') {
            ASSERT_TRUE(outcome.value) << outcome.error;
            EXPECT_EQ((*outcome.value)["result"]["qd_card_id"], "KB_00102_00");
        } else {
            EXPECT_FALSE(outcome.value) << c.path.toStdString();
            EXPECT_NE(outcome.error.find(c.error), std::string::npos)
                << c.path.toStdString() << ": " << outcome.error;
        }
    }
    const auto remote = testing::await(
        api.getJsonObject(QUrl(QStringLiteral("http://example.com/my-cards/A.json"))));
    EXPECT_NE(remote.error.find("https"), std::string::npos) << remote.error;
}

}  // namespace
}  // namespace quendra
