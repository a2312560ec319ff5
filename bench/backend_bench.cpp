// CPU cost of the back-end layer and the sample back-end's throughput.
//
// Cached search: building the body, the envelope and its encrypted time, the
// store lookup and reading a 50-card page into models, side by side with
// parsing the same bytes alone. Then signed searches per second against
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

quendra::SearchResultModel readPage(const quendra::Json& response) {
    return quendra::SearchResultModel::fromJson(response);
}

struct Fixture {
    std::unique_ptr<quendra::testing::SampleBackendProcess> server;
    QString baseUrl;
    std::unique_ptr<APIManager> api;
    SearchContextManager search;
    std::string pageText;  // the stored 50-card page
};

Fixture* fixture = nullptr;

template <typename T>
T wait(QFuture<T> future) {
    while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return future.result();
}

bool startServer(Fixture& f) {
    try {
        f.server = std::make_unique<quendra::testing::SampleBackendProcess>();
    } catch (const std::exception&) {
        return false;
    }
    f.baseUrl = f.server->baseUrl();
    return true;
}

void BM_CachedSearch(benchmark::State& state) {
    SearchContextModel& context = fixture->search.getSearchContextModel();
    for (auto _ : state) {
        SearchResultModel page =
            wait(fixture->api->getSearchResult(context.toJson(), context.getCacheKey(), readPage));
        benchmark::DoNotOptimize(page.cards.size());
    }
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        Json parsed = Json::parse(fixture->pageText);
        benchmark::DoNotOptimize(parsed.size());
    }
}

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

void BM_StoreLookup(benchmark::State& state) {
    const QString key = fixture->search.getSearchContextModel().getCacheKey();
    for (auto _ : state) {
        Json cached = CacheManager::shared().loadJSON(key);
        benchmark::DoNotOptimize(APIManager::hasValidClientCache(cached));
    }
}

void BM_ReadModels(benchmark::State& state) {
    const Json parsed = Json::parse(fixture->pageText);
    for (auto _ : state) {
        state.PauseTiming();
        Json copy = parsed;
        state.ResumeTiming();
        SearchResultModel page = SearchResultModel::fromJson(std::move(copy));
        benchmark::DoNotOptimize(page.cards.size());
    }
}

BENCHMARK(BM_CachedSearch)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BareParse)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BodyAndEnvelope)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_StoreLookup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ReadModels)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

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
    times.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMicros();
        call();
        times.push_back(threadCpuMicros() - start);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

void printSideBySide() {
    SearchContextModel& context = fixture->search.getSearchContextModel();
    const double cached = medianMicros(300, [&] {
        benchmark::DoNotOptimize(
            wait(fixture->api->getSearchResult(context.toJson(), context.getCacheKey(), readPage))
                .cards.size());
    });
    const double parse =
        medianMicros(300, [&] { benchmark::DoNotOptimize(Json::parse(fixture->pageText).size()); });
    std::printf("\ncached search of a 50-card page (%zu bytes): median %.0f us CPU per call\n",
                fixture->pageText.size(), cached);
    std::printf("bare ordered_json parse of the same bytes:     median %.0f us CPU per call\n",
                parse);
    std::printf("ratio %.2f (target <= 2.0 and under 1000 us)\n", cached / parse);
}

// Signed searches with two requests (so two connections) always in flight.
void printThroughput(double seconds) {
    DeploymentSettings settings = DeploymentSettings::load(QString(), QProcessEnvironment());
    settings.apiBaseUrl = fixture->baseUrl;
    APIManager signer(settings);
    QNetworkAccessManager network;
    SearchContextModel& context = fixture->search.getSearchContextModel();
    int done = 0;
    int failed = 0;
    int inFlight = 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = qint64(seconds * 1000);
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
        QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
            reply->deleteLater();
            --inFlight;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            status == 200 ? ++done : ++failed;
            if (clock.elapsed() < limit) send();
        });
    };
    send();
    send();
    while (inFlight > 0 && clock.elapsed() < limit + 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    std::printf(
        "sample back-end: %d signed searches (50 cards each) in %.1f s over 2 "
        "connections = %.0f requests/s, %d failed\n",
        done, clock.elapsed() / 1000.0, done / (clock.elapsed() / 1000.0), failed);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir storeDir;
    BoxStore::instance().init(storeDir.path());
    BoxStore::instance().openBox("cache", true).waitForFinished();

    Fixture f;
    fixture = &f;
    if (!startServer(f)) {
        std::fprintf(stderr, "cannot start quendra-sample-backend next to this program\n");
        return 1;
    }
    DeploymentSettings settings = DeploymentSettings::load(QString(), QProcessEnvironment());
    settings.apiBaseUrl = f.baseUrl;
    f.api = std::make_unique<APIManager>(settings);
    CardRepository repository(*f.api, f.search);
    if (wait(repository.loadAll()).size() != 50) {
        std::fprintf(stderr, "the first page did not have 50 cards\n");
        return 1;
    }
    BoxStore::instance().box("cache")->flush();  // lookups read from SQLite
    f.pageText = dumpCompact(
        CacheManager::shared().loadJSON(f.search.getSearchContextModel().getCacheKey()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSideBySide();
    printThroughput(3.0);
    benchmark::Shutdown();

    f.server.reset();
    BoxStore::instance().closeAll();
    return 0;
}
