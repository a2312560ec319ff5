// CPU cost of the back-end layer and the sample back-end's throughput.
//
// Cached search: building the body, the envelope and its encrypted time, the
// store lookup, the freshness check and reading a 50-card page into models,
// side by side with parsing the same bytes alone (simdjson's DOM, which the
// readers use, and nlohmann's ordered_json, which they used before), and a
// walk of every value with simdjson's On-Demand API for the choice between the
// two. Then signed searches per second against
// quendra-sample-backend over loopback with two connections.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "api_manager.h"
#include "box.h"
#include "box_store.h"
#include "cache_manager.h"
#include "card_repository.h"
#include "deployment_settings.h"
#include "search_context_manager.h"
#include "search_result_model.h"
#include "support/sample_backend_process.h"

using namespace quendra;

namespace {

// Given to getSearchResult as the reader that turns the response JSON into a page model, so each
// timed cached search also pays for reading all 50 cards into models.
quendra::SearchResultModel readPage(const quendra::SharedJson& response) {
    return quendra::SearchResultModel::fromJson(response);
}

// State that every benchmark shares, built once in main before any benchmark runs. Members are
// built in declaration order, and cache is constructed from store, so store must stay declared
// above it.
struct Fixture {
    BoxStore store;
    CacheManager cache{store};
    // Held by pointer so startServer can construct it inside a try block and report failure as
    // false instead of letting the exception leave main.
    std::unique_ptr<quendra::testing::SampleBackendProcess> server;
    QString baseUrl;
    std::unique_ptr<APIManager> api;
    SearchContextManager search;
    std::string pageText;  // the stored 50-card page
    // A copy of pageText with the trailing padding simdjson's parsers require. It is made once in
    // main, so the parse benchmarks do not pay for copying.
    simdjson::padded_string paddedPage;
};

// Benchmark functions receive only their State, so the shared state is reached through this
// pointer. main points it at its stack Fixture before any benchmark or printout runs.
Fixture* fixture = nullptr;

// Runs this thread's event loop while the future is unfinished, waiting up to 50 ms for new events
// on each pass. Work that completes the future through events on this thread can therefore finish,
// and result() then returns at once.
template <typename T>
T wait(QFuture<T> future) {
    while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return future.result();
}

// The SampleBackendProcess constructor throws when the back-end cannot be started. The exception
// becomes false here, so main can print a message and exit with 1.
bool startServer(Fixture& f) {
    try {
        f.server = std::make_unique<quendra::testing::SampleBackendProcess>();
    } catch (const std::exception&) {
        return false;
    }
    f.baseUrl = f.server->baseUrl();
    return true;
}

// The whole cached path in each iteration: building the body and envelope, the store lookup, the
// freshness check and reading models. The context is the same every time, so every call uses the
// cache key whose entry main filled by loading the first page.
void BM_CachedSearch(benchmark::State& state) {
    SearchContextModel& context = fixture->search.getSearchContextModel();
    for (auto _ : state) {
        SearchResultModel page =
            wait(fixture->api->getSearchResult(context.toJson(), context.getCacheKey(), readPage));
        benchmark::DoNotOptimize(page.cards.size());
    }
}

// The ordered_json yardstick: the stored bytes are parsed from the std::string afresh in each
// iteration.
void BM_BareNlohmannParse(benchmark::State& state) {
    for (auto _ : state) {
        Json parsed = Json::parse(fixture->pageText);
        benchmark::DoNotOptimize(parsed.size());
    }
}

// A parser kept across calls, as each thread keeps one.
std::size_t simdjsonParse() {
    // Static, so its internal buffers stay allocated from one call to the next and only the first
    // call pays for allocating them.
    static simdjson::dom::parser parser;
    simdjson::dom::element root;
    // A parse error aborts the run, since every figure built on an unparsed page would be
    // meaningless.
    if (parser.parse(fixture->paddedPage).get(root)) std::abort();
    // value_unsafe skips the error check and assumes the root is an object. The member count is
    // returned so the parse cannot be optimised away.
    return root.get_object().value_unsafe().size();
}

void BM_BareSimdjsonParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(simdjsonParse());
}

// Every value touched once, strings read: what a reader needs at least.
std::size_t walk(simdjson::ondemand::value value) {
    // On-Demand parses lazily, so the walk visits every value to force the whole page through the
    // parser. It sums key lengths, unescaped string lengths and the raw token length of every
    // other scalar. For the compact text {"n":123} it returns 1 for the key plus 3 for the token
    // "123", giving 4.
    switch (value.type().value_unsafe()) {
        case simdjson::ondemand::json_type::object: {
            std::size_t n = 0;
            simdjson::ondemand::object members = value.get_object().value_unsafe();
            for (auto field : members) {
                // Each field's value is walked fully before the loop moves to the next field,
                // which is the order an On-Demand object must be consumed in.
                n += field.unescaped_key().value_unsafe().size() +
                     walk(field.value().value_unsafe());
            }
            return n;
        }
        case simdjson::ondemand::json_type::array: {
            std::size_t n = 0;
            simdjson::ondemand::array elements = value.get_array().value_unsafe();
            for (auto element : elements) n += walk(element.value_unsafe());
            return n;
        }
        case simdjson::ondemand::json_type::string:
            return value.get_string().value_unsafe().size();
        default:
            return value.raw_json_token().size();
    }
}

// The same walk over an already built DOM tree. A non-string scalar counts 1 here because no raw
// token is kept, so {"n":123} gives 2 rather than 4; the two sums are only there to keep the work
// alive and are never compared.
std::size_t domWalk(simdjson::dom::element value) {
    switch (value.type()) {
        case simdjson::dom::element_type::OBJECT: {
            std::size_t n = 0;
            const simdjson::dom::object members = value.get_object().value_unsafe();
            for (auto field : members) n += field.key.size() + domWalk(field.value);
            return n;
        }
        case simdjson::dom::element_type::ARRAY: {
            std::size_t n = 0;
            const simdjson::dom::array elements = value.get_array().value_unsafe();
            for (auto element : elements) n += domWalk(element);
            return n;
        }
        case simdjson::dom::element_type::STRING:
            return value.get_string().value_unsafe().size();
        default:
            return 1;
    }
}

// iterate only sets the parser up over the padded bytes; the walk does the parsing. Together they
// are the counterpart of BM_DomParseAndWalk.
void BM_OnDemandWalk(benchmark::State& state) {
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        auto document = parser.iterate(fixture->paddedPage);
        benchmark::DoNotOptimize(walk(document.get_value().value_unsafe()));
    }
}

void BM_DomParseAndWalk(benchmark::State& state) {
    // One parser for the whole run, as in simdjsonParse, so buffer allocation stays out of the
    // loop.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(fixture->paddedPage).get(root)) std::abort();
        benchmark::DoNotOptimize(domWalk(root));
    }
}

// Builds the signed request bytes that printThroughput sends, without sending them. One request
// time feeds both the body validation info and the header info. The header info is computed over
// the compact text of the body after both additions.
void BM_BodyAndEnvelope(benchmark::State& state) {
    SearchContextModel& context = fixture->search.getSearchContextModel();
    for (auto _ : state) {
        Json body = context.toJson();
        const qint64 time = APIManager::requestTime();
        fixture->api->addRequestValidationBodyInfo(time, fixture->api->addCommonRequestInfo(body));
        const QByteArray text = QByteArray::fromStdString(dumpCompact(body));
        benchmark::DoNotOptimize(fixture->api->addRequestValidationHeaderInfo(time, text));
    }
}

// The cache key is computed once outside the loop. Each iteration times only the store read and
// hasValidClientCache's freshness check on the entry.
void BM_StoreLookup(benchmark::State& state) {
    const QString key = fixture->search.getSearchContextModel().getCacheKey();
    for (auto _ : state) {
        const SharedJson cached = fixture->cache.loadJSON(key);
        benchmark::DoNotOptimize(APIManager::hasValidClientCache(cached));
    }
}

void BM_ReadModels(benchmark::State& state) {
    // Parsed once outside the loop, so only SearchResultModel::fromJson is timed.
    const SharedJson parsed = SharedJson::parse(fixture->pageText);
    for (auto _ : state) {
        SearchResultModel page = SearchResultModel::fromJson(parsed);
        benchmark::DoNotOptimize(page.cards.size());
    }
}

// Each benchmark is repeated five times, and only the aggregates across the repetitions are
// reported.
BENCHMARK(BM_CachedSearch)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BareSimdjsonParse)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_BareNlohmannParse)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DomParseAndWalk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_OnDemandWalk)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BodyAndEnvelope)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_StoreLookup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ReadModels)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// This thread's CPU time in microseconds: 2 s and 500,000 ns give 2,000,000 + 500 = 2,000,500 us.
double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Median CPU time of this thread per call (the machine is shared; wall time
// would mostly measure the neighbours).
template <typename F>
double medianMicros(int runs, F&& call) {
    std::vector<double> times;
    // Sized up front so growing the vector does not fall inside a later measured call.
    times.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMicros();
        call();
        times.push_back(threadCpuMicros() - start);
    }
    // nth_element only partly reorders the times, putting at index runs/2 the value a full sort
    // would put there. With 300 runs that is index 150, the upper of the two middle values.
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

// Takes 300 thread-CPU samples each of the cached search and both bare parses, then prints their
// medians and the ratios. The target in the text is printed, not checked: 300 us cached against
// 100 us simdjson prints 3.00.
void printSideBySide() {
    SearchContextModel& context = fixture->search.getSearchContextModel();
    const double cached = medianMicros(300, [&] {
        benchmark::DoNotOptimize(
            wait(fixture->api->getSearchResult(context.toJson(), context.getCacheKey(), readPage))
                .cards.size());
    });
    const double simdjson = medianMicros(300, [&] { benchmark::DoNotOptimize(simdjsonParse()); });
    const double nlohmann =
        medianMicros(300, [&] { benchmark::DoNotOptimize(Json::parse(fixture->pageText).size()); });
    std::printf("\ncached search of a 50-card page (%zu bytes): median %.0f us CPU per call\n",
                fixture->pageText.size(), cached);
    std::printf("bare simdjson DOM parse of the same bytes:     median %.0f us CPU per call\n",
                simdjson);
    std::printf("bare ordered_json parse of the same bytes:     median %.0f us CPU per call\n",
                nlohmann);
    std::printf("ratio to simdjson %.2f (target <= 3.0 and under 500 us), to ordered_json %.2f\n",
                cached / simdjson, cached / nlohmann);
}

// Signed searches with two requests (so two connections) always in flight.
void printThroughput(double seconds) {
    // A separate APIManager, used only to sign requests. The requests themselves go out through a
    // plain QNetworkAccessManager, so the cache plays no part in these figures.
    DeploymentSettings settings = DeploymentSettings::load(QString(), QProcessEnvironment());
    settings.apiBaseUrl = fixture->baseUrl;
    APIManager signer(settings, fixture->cache);
    QNetworkAccessManager network;
    SearchContextModel& context = fixture->search.getSearchContextModel();
    int done = 0;
    int failed = 0;
    int inFlight = 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = qint64(seconds * 1000);
    // Each finished reply sends the next request while the time limit has not passed. The two
    // initial calls below therefore keep two requests in flight until the limit.
    std::function<void()> send = [&] {
        Json body = context.toJson();
        const qint64 time = APIManager::requestTime();
        signer.addRequestValidationBodyInfo(time, signer.addCommonRequestInfo(body));
        const QByteArray text = QByteArray::fromStdString(dumpCompact(body));
        QNetworkRequest request(QUrl(fixture->baseUrl + "/search"));
        for (const auto& [name, value] : signer.addRequestValidationHeaderInfo(time, text)) {
            request.setRawHeader(name, value);
        }
        QNetworkReply* reply = network.post(request, text);
        ++inFlight;
        // The handler captures this function's locals by reference. That holds only because the
        // loop below keeps the function running until inFlight reaches zero or the grace period
        // ends.
        QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
            reply->deleteLater();
            --inFlight;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Any status other than 200 counts as failed, including 0 when no HTTP status was
            // received.
            status == 200 ? ++done : ++failed;
            if (clock.elapsed() < limit) send();
        });
    };
    send();
    send();
    // Keeps processing events after the limit so requests already sent can finish, giving up 10 s
    // after it.
    while (inFlight > 0 && clock.elapsed() < limit + 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // The rate divides successes by the total elapsed time, which includes the tail spent waiting
    // for the last replies.
    std::printf(
        "sample back-end: %d signed searches (50 cards each) in %.1f s over 2 "
        "connections = %.0f requests/s, %d failed\n",
        done, clock.elapsed() / 1000.0, done / (clock.elapsed() / 1000.0), failed);
}

}  // namespace

// The order matters: the store and its cache box must exist before the API manager caches through
// them, and the server must run before loadAll. The stored page must be read back before any
// benchmark uses pageText.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir storeDir;
    Fixture f;
    fixture = &f;
    f.store.init(storeDir.path());
    f.store.openBox("cache", true).waitForFinished();
    if (!startServer(f)) {
        std::fprintf(stderr, "cannot start quendra-sample-backend next to this program\n");
        return 1;
    }
    DeploymentSettings settings = DeploymentSettings::load(QString(), QProcessEnvironment());
    settings.apiBaseUrl = f.baseUrl;
    f.api = std::make_unique<APIManager>(settings, f.cache);
    CardRepository repository(*f.api, f.search);
    // Checks that the back-end answers and that its first page has 50 cards. Loading it also fills
    // the entry that is read back below under the search context's cache key.
    if (wait(repository.loadAll()).size() != 50) {
        std::fprintf(stderr, "the first page did not have 50 cards\n");
        return 1;
    }
    f.store.box("cache")->flush();  // lookups read from SQLite
    // The entry's bytes as stored.
    f.pageText =
        f.store.box("cache")
            ->getUtf8(CacheManager::getCacheKey(f.search.getSearchContextModel().getCacheKey()))
            .value_or(QByteArray())
            .toStdString();
    f.paddedPage = simdjson::padded_string(f.pageText);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSideBySide();
    printThroughput(3.0);
    benchmark::Shutdown();

    // The back-end process is stopped before the store's boxes are closed, and both happen before
    // the Fixture itself is destroyed.
    f.server.reset();
    f.store.closeAll();
    return 0;
}
