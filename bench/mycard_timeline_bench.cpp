// Reading the four sample my-card documents into models and building every
// timeline of every month, as the detail screens would, split into its parts:
// the parse, the models read from parsed documents, the timelines of models
// already read; with a bare simdjson parse of the same bytes as yardstick.
// Debug builds log a few lines per document; run with 2>/dev/null.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <vector>

#include "api_manager.h"
#include "json_dom.h"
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

SharedJson parseDocument(const QByteArray& bytes) {
    return SharedJson::parse(bytes);
}

// A card filled from a parsed detail document.
MyCardPtr readCard(const SharedJson& document) {
    auto card = MyCardModel::convenient(QStringLiteral("bench"));
    card->updateDetailInfo(document);
    return card;
}

// Every timeline of every month of the card, as the detail screens build them.
std::size_t buildEveryTimeline(MyCardModel& card) {
    std::size_t nodes = 0;
    for (const QString& key : card.yearMonthKeys) {
        const auto [year, month] = MyCardModel::getYearMonthFromYYYYMMKey(key);
        card.year = QString::number(year);
        card.month = QString::number(month);
        const auto performances = card.getMonthlyPerformanceModel();
        for (std::size_t i = 0; i < performances->performances.size(); ++i) {
            nodes += TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(card, i).size();
            nodes +=
                TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(card, i).size();
        }
        const auto benefits = card.getMonthlyBenefitModel();
        for (std::size_t i = 0; i < benefits->benefits.size(); ++i) {
            nodes += TimelineHelper::buildBenefitTimelineNodeViewModels(card, i).size();
            nodes +=
                TimelineHelper::buildBenefitDetailTimelineBoxList(*benefits->benefits[i]).size();
        }
    }
    return nodes;
}

std::size_t readAndBuild(const std::vector<QByteArray>& documents) {
    std::size_t nodes = 0;
    for (const QByteArray& bytes : documents)
        nodes += buildEveryTimeline(*readCard(parseDocument(bytes)));
    return nodes;
}

std::size_t readParsedAndBuild(const std::vector<SharedJson>& parsed) {
    std::size_t nodes = 0;
    for (const SharedJson& document : parsed) nodes += buildEveryTimeline(*readCard(document));
    return nodes;
}

std::size_t buildOnly(const std::vector<MyCardPtr>& cards) {
    std::size_t nodes = 0;
    for (const MyCardPtr& card : cards) nodes += buildEveryTimeline(*card);
    return nodes;
}

std::size_t parseOnly(const std::vector<QByteArray>& documents) {
    std::size_t values = 0;
    for (const QByteArray& bytes : documents)
        values += parseDocument(bytes).value().is_object() ? 1 : 0;
    return values;
}

// The yardstick: a bare simdjson DOM parse of the same bytes (the parser
// copies them into its padded buffer, as a reader of received bytes would).
std::size_t simdjsonParseOnly(simdjson::dom::parser& parser,
                              const std::vector<QByteArray>& documents) {
    std::size_t values = 0;
    for (const QByteArray& bytes : documents) {
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), std::size_t(bytes.size())).get(root))
            throw std::runtime_error("simdjson cannot read a sample document");
        values += root.is_object() ? 1 : 0;
    }
    return values;
}

struct Fixture {
    std::vector<QByteArray> documents = loadDocuments();
    std::vector<SharedJson> parsed;
    std::vector<MyCardPtr> cards;
    simdjson::dom::parser parser;

    Fixture() {
        for (const QByteArray& bytes : documents) parsed.push_back(parseDocument(bytes));
        for (const SharedJson& document : parsed) cards.push_back(readCard(document));
    }
    qint64 bytes() const {
        qint64 total = 0;
        for (const QByteArray& document : documents) total += document.size();
        return total;
    }
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void BM_ReadAllDocumentsAndBuildEveryTimeline(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(readAndBuild(f.documents));
    state.SetBytesProcessed(state.iterations() * f.bytes());
}
BENCHMARK(BM_ReadAllDocumentsAndBuildEveryTimeline)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Everything after the parse: the models with their derived data, and every timeline.
void BM_ReadParsedDocumentsAndBuildEveryTimeline(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(readParsedAndBuild(f.parsed));
}
BENCHMARK(BM_ReadParsedDocumentsAndBuildEveryTimeline)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The timelines alone, of cards whose documents are already read.
void BM_BuildEveryTimelineOnly(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(buildOnly(f.cards));
}
BENCHMARK(BM_BuildEveryTimelineOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_ParseDocumentsOnly(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(parseOnly(f.documents));
    state.SetBytesProcessed(state.iterations() * f.bytes());
}
BENCHMARK(BM_ParseDocumentsOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_SimdjsonParseYardstick(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(simdjsonParseOnly(f.parser, f.documents));
    state.SetBytesProcessed(state.iterations() * f.bytes());
}
BENCHMARK(BM_SimdjsonParseYardstick)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figure {
    Figure(const char* figureName, std::function<std::size_t()> figureRun)
        : name(figureName), run(std::move(figureRun)) {}
    const char* name;
    std::function<std::size_t()> run;
    std::vector<double> runs;
    double median = 0;
};

// The figures to compare with the 3 ms goal: the median thread CPU time of
// single complete runs, which the shared machine's load disturbs least. The
// figures take turns, so a busy spell falls on all of them alike.
void printMediansOfSingleRuns() {
    Fixture& f = fixture();
    std::vector<Figure> figures = {
        {"read 4 documents + every timeline of every month",
         [&] { return readAndBuild(f.documents); }},
        {"  parse only (nlohmann)", [&] { return parseOnly(f.documents); }},
        {"  models from parsed documents + every timeline",
         [&] { return readParsedAndBuild(f.parsed); }},
        {"  every timeline, documents already read", [&] { return buildOnly(f.cards); }},
        {"yardstick: bare simdjson DOM parse",
         [&] { return simdjsonParseOnly(f.parser, f.documents); }},
    };
    for (int round = 0; round < 31; ++round) {
        for (Figure& figure : figures) {
            const double start = threadCpuMs();
            benchmark::DoNotOptimize(figure.run());
            figure.runs.push_back(threadCpuMs() - start);
        }
    }
    for (Figure& figure : figures) {
        std::sort(figure.runs.begin(), figure.runs.end());
        figure.median = figure.runs[figure.runs.size() / 2];
    }
    const double yardstick = figures.back().median;
    std::printf("%-52s %9s %9s %9s %12s\n", "median CPU ms of 31 single runs", "median", "min",
                "max", "x simdjson");
    for (const Figure& figure : figures) {
        std::printf("%-52s %9.3f %9.3f %9.3f %12.1f\n", figure.name, figure.median,
                    figure.runs.front(), figure.runs.back(), figure.median / yardstick);
    }
}

}  // namespace

int main(int argc, char** argv) {
    printMediansOfSingleRuns();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
