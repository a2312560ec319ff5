// The expenses analysis of every month of the four sample documents (totals,
// cards, categories, not-counted groups, top merchants, the six-month chart),
// against a yardstick in the same run: reading the four documents into
// MyCardModels. Debug builds log a few lines per document; run with
// 2>/dev/null for clean figures.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "api_manager.h"
#include "merchant_category.h"
#include "my_card_model.h"
#include "spending_analysis.h"

namespace {

using namespace quendra;

std::vector<QByteArray> loadDocuments() {
    const QString directory = QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/my-cards");
    std::vector<QByteArray> documents;
    for (const QString& id : APIManager::myCardIds()) {
        QFile file(QDir(directory).filePath(id + QStringLiteral(".json")));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.fileName().toStdString());
        documents.push_back(file.readAll());
    }
    return documents;
}

QList<MyCardPtr> readCards(const std::vector<QByteArray>& documents) {
    QList<MyCardPtr> cards;
    for (const QByteArray& bytes : documents) {
        auto card = MyCardModel::convenient(QStringLiteral("bench"));
        card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
        card->isDetailInfoLoaded = true;
        cards << card;
    }
    return cards;
}

std::size_t analyseEveryMonth(const QList<MyCardPtr>& cards, const MerchantCategoryTable& table) {
    const SpendingAnalysis analysis(cards);
    std::size_t approvals = 0;
    for (const QString& month : analysis.months()) {
        approvals += analysis.analyseMonth(month, table).approvals.size();
        approvals += analysis.chartMonths(month).size();
    }
    return approvals;
}

void BM_AnalyseEveryMonth(benchmark::State& state) {
    const auto cards = readCards(loadDocuments());
    const MerchantCategoryTable table;
    for (auto _ : state) benchmark::DoNotOptimize(analyseEveryMonth(cards, table));
}
BENCHMARK(BM_AnalyseEveryMonth)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Yardstick: reading the four documents into MyCardModels.
void BM_ReadFourDocuments(benchmark::State& state) {
    const auto documents = loadDocuments();
    for (auto _ : state) benchmark::DoNotOptimize(readCards(documents).size());
}
BENCHMARK(BM_ReadFourDocuments)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <typename Work>
double medianCpuMs(Work work) {
    std::vector<double> runs;
    for (int i = 0; i < 31; ++i) {
        const double start = threadCpuMs();
        work();
        runs.push_back(threadCpuMs() - start);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The figure to compare with the 2 ms budget: the median thread CPU time of
// single complete runs, which the shared machine's load disturbs least.
void printMedians() {
    const auto documents = loadDocuments();
    const auto cards = readCards(documents);
    const MerchantCategoryTable table;
    analyseEveryMonth(cards, table);  // the keyword table is read once per run
    const double analysis =
        medianCpuMs([&] { benchmark::DoNotOptimize(analyseEveryMonth(cards, table)); });
    const double reading =
        medianCpuMs([&] { benchmark::DoNotOptimize(readCards(documents).size()); });
    std::printf(
        "analysis of every month (%lld months): median %.3f ms CPU; yardstick, reading the 4 "
        "documents: %.3f ms; ratio %.2f\n",
        static_cast<long long>(SpendingAnalysis(cards).months().size()), analysis, reading,
        analysis / reading);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);  // the keyword table is a compiled-in resource
    printMedians();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
