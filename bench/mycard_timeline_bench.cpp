// Reading the four sample my-card documents into models and building every
// timeline of every month, as the detail screens would. Debug builds log a
// few lines per document; run with 2>/dev/null for clean figures.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "api_manager.h"
#include "my_card_model.h"
#include "timeline_helper.h"

namespace {

using namespace quendra;

std::vector<QByteArray> loadDocuments() {
    QString directory = qEnvironmentVariable("QUENDRA_MY_CARD_DOCUMENTS");
    if (directory.isEmpty())
        directory = QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/my-cards");
    std::vector<QByteArray> documents;
    for (const QString& id : APIManager::myCardIds()) {
        QFile file(QDir(directory).filePath(id + QStringLiteral(".json")));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.fileName().toStdString());
        documents.push_back(file.readAll());
    }
    return documents;
}

std::size_t buildEverything(const std::vector<QByteArray>& documents) {
    std::size_t nodes = 0;
    for (const QByteArray& bytes : documents) {
        auto card = MyCardModel::convenient(QStringLiteral("bench"));
        card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
        for (const QString& key : card->yearMonthKeys) {
            const auto [year, month] = MyCardModel::getYearMonthFromYYYYMMKey(key);
            card->year = QString::number(year);
            card->month = QString::number(month);
            const auto performances = card->getMonthlyPerformanceModel();
            for (std::size_t i = 0; i < performances->performances.size(); ++i) {
                nodes += TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, i).size();
                nodes += TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(*card, i)
                             .size();
            }
            const auto benefits = card->getMonthlyBenefitModel();
            for (std::size_t i = 0; i < benefits->benefits.size(); ++i) {
                nodes += TimelineHelper::buildBenefitTimelineNodeViewModels(*card, i).size();
                nodes += TimelineHelper::buildBenefitDetailTimelineBoxList(*benefits->benefits[i])
                             .size();
            }
        }
    }
    return nodes;
}

void BM_ReadAllDocumentsAndBuildEveryTimeline(benchmark::State& state) {
    const auto documents = loadDocuments();
    qint64 bytes = 0;
    for (const auto& document : documents) bytes += document.size();
    for (auto _ : state) benchmark::DoNotOptimize(buildEverything(documents));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadAllDocumentsAndBuildEveryTimeline)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_ReadAllDocumentsOnly(benchmark::State& state) {
    const auto documents = loadDocuments();
    for (auto _ : state) {
        for (const QByteArray& bytes : documents) {
            auto card = MyCardModel::convenient(QStringLiteral("bench"));
            card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
            benchmark::DoNotOptimize(card->yearMonthKeys.size());
        }
    }
}
BENCHMARK(BM_ReadAllDocumentsOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_ParseDocumentsOnly(benchmark::State& state) {
    const auto documents = loadDocuments();
    for (auto _ : state) {
        for (const QByteArray& bytes : documents)
            benchmark::DoNotOptimize(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
    }
}
BENCHMARK(BM_ParseDocumentsOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The figure to compare with the 5 ms budget: the median thread CPU time of
// single complete runs, which the shared machine's load disturbs least.
void printMedianOfSingleRuns() {
    const auto documents = loadDocuments();
    std::vector<double> runs;
    for (int i = 0; i < 31; ++i) {
        const double start = threadCpuMs();
        benchmark::DoNotOptimize(buildEverything(documents));
        runs.push_back(threadCpuMs() - start);
    }
    std::sort(runs.begin(), runs.end());
    std::printf(
        "read 4 documents + every timeline of every month: median %.2f ms CPU "
        "(min %.2f, max %.2f, %zu runs)\n",
        runs[runs.size() / 2], runs.front(), runs.back(), runs.size());
}

}  // namespace

int main(int argc, char** argv) {
    printMedianOfSingleRuns();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
