// "내 소비에 맞는 카드": from starting the ranking with the catalogue's pages in
// the response cache to the ranked page painted (goal: under 50 ms). The
// yardstick is the catalogue page of the same size ranked by the estimate
// alone, without fetching or drawing; the ratio says what the screen adds.
// Pages come from a sample back-end next to the benchmark, once, then from
// the cache; the card faces from memory after the first run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWindow>
#include <ctime>

// The estimate tests' fixtures, found from the sample back-end's folder.
#define QUENDRA_TEST_FIXTURES QUENDRA_SAMPLE_BACKEND_DIR "/../tests/fixtures"
#include "advisor/advisor_test_support.h"
#include "api_manager.h"
#include "app_utils.h"
#include "bench_support.h"
#include "box_store.h"
#include "card_ranking_bloc.h"
#include "card_ranking_page.h"
#include "deployment_settings.h"
#include "firebase_options.h"
#include "merchant_category.h"
#include "navigator.h"
#include "screen_bench_support.h"
#include "spending_bloc.h"
#include "spending_profile_source.h"
#include "support/sample_backend_process.h"
#include "support/scripted_my_card_repository.h"
#include "theme.h"

namespace {

using namespace quendra;
using namespace quendra::bench;

constexpr int kRuns = 20;

// CPU time of the whole process: on a busy machine the wall clock also counts
// the time other programs had the processor.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

MyCardPtr spendingCard() {
    return testing::userCard(
        {{"202607", {{"1", "스타벅스 강남R점", 30'000}, {"2", "GS칼텍스 삼성로주유소", 80'000}}},
         {"202608", {{"3", "쿠팡", 120'000}, {"4", "SKT 통신요금", 55'000}}},
         {"202609", {{"5", "GS칼텍스 삼성로주유소", 70'000}, {"6", "이마트 역삼점", 90'000}}}});
}

void BM_RankingPageFromCachedPagesToPainted(benchmark::State& state) {
    bench::ScreenBench app;
    testing::SampleBackendProcess backend;
    DeploymentSettings settings = DeploymentSettings::load(QString(), QProcessEnvironment());
    settings.apiBaseUrl = backend.baseUrl();
    APIManager api(settings, app.cache);

    // The user's spending, read by the expenses controller as in the app.
    auto myCards = std::make_shared<testing::ScriptedMyCardRepository>();
    SpendingBloc spendingBloc(myCards, std::make_shared<MerchantCategoryTable>());
    SpendingProfileSource spending(spendingBloc);
    spending.request();
    if (!waitFor([&] { return !myCards->lists.empty(); })) qFatal("no card list asked");
    myCards->answerList(0, {spendingCard()});
    if (!waitFor([&] { return !myCards->details.empty(); })) qFatal("no document asked");
    myCards->answerDetail(0);
    if (!waitFor([&] { return spending.status() == SpendingProfileSource::Status::Ready; }))
        qFatal("no profile");

    Navigator navigator;
    AppUtils::navigatorState() = &navigator;
    navigator.resize(800, 1000);
    navigator.show();
    waitFor([&] { return navigator.windowHandle() && navigator.windowHandle()->isExposed(); });

    // A first run fetches every page into the cache and the faces into memory.
    const auto run = [&](double* painted, double* paintedCpu) {
        auto* bloc = new CardRankingBloc(api, AdvisorConversionSettings(app.store));
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = processCpuMs();
        auto* page = new CardRankingPage(*bloc, spending, app.screens());
        navigator.setHome(page);
        bool done = false;
        QObject::connect(bloc, &BlocBase::stateChanged, bloc, [&] {
            if (bloc->state()->kind() != CardRankingState::Kind::Loaded) return;
            navigator.repaint();
            if (painted) *painted = timer.nsecsElapsed() / 1e6;
            if (paintedCpu) *paintedCpu = processCpuMs() - cpuStart;
            done = true;
        });
        if (!waitFor([&] { return done; })) qFatal("no ranking");
        if (!page->rankingList() || page->rankingList()->rowCount() < 100)
            qFatal("ranking incomplete");
        const size_t ranked = size_t(page->rankingList()->rowCount());
        navigator.setHome(new QWidget);
        delete bloc;
        return ranked;
    };
    run(nullptr, nullptr);
    const size_t cards = run(nullptr, nullptr);

    // Yardstick: the same number of cards ranked against the same profile.
    QList<CardModel> catalogue;
    for (const Json& card : testing::sampleCatalogue()) {
        if (catalogue.size() >= qsizetype(cards)) break;
        catalogue << CardModel::fromJson(SharedJson::parse(dumpCompact(card)));
    }
    for (auto _ : state) {
        std::vector<double> painted, yardstick, paintedCpu, yardstickCpu;
        for (int i = 0; i < kRuns; ++i) {
            double ms = 0;
            double cpuMs = 0;
            run(&ms, &cpuMs);
            painted.push_back(ms);
            paintedCpu.push_back(cpuMs);
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = processCpuMs();
            const CardEstimator estimator(*spending.profile(), {});
            benchmark::DoNotOptimize(estimator.rank(catalogue));
            yardstick.push_back(timer.nsecsElapsed() / 1e6);
            yardstickCpu.push_back(processCpuMs() - cpuStart);
        }
        state.SetIterationTime(median(painted) / 1e3);
        state.counters["cards"] = double(cards);
        state.counters["painted_median_ms"] = median(painted);
        state.counters["painted_max_ms"] = *std::max_element(painted.begin(), painted.end());
        state.counters["yardstick_rank_only_median_ms"] = median(yardstick);
        state.counters["ratio_page_to_yardstick"] = median(painted) / median(yardstick);
        state.counters["painted_cpu_median_ms"] = median(paintedCpu);
        state.counters["yardstick_cpu_median_ms"] = median(yardstickCpu);
        state.counters["cpu_ratio_page_to_yardstick"] = median(paintedCpu) / median(yardstickCpu);
        state.counters["goal_ms"] = 50;
    }
    navigator.setHome(new QWidget);
    AppUtils::navigatorState() = nullptr;
}
BENCHMARK(BM_RankingPageFromCachedPagesToPainted)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quendra::bench::runWidgetBenchmarks(argc, argv);
}
