// Catalogue list: (a) a 50-card response from its arrival to the painted
// list, (b) painting one viewport while scrolling 1,000 cards (median and
// 99th percentile), (c) resident memory with 1,000 cards listed, (d) cutting
// a 100-character summary with 3 keywords into highlighted pieces.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "catalog_list_view.h"
#include "highlight_occurrences.h"
#include "json.h"
#include "screen_bench_support.h"
#include "search_result_model.h"

using namespace quendra;

namespace {

// The sample catalogue's cards with keyword hits, as the back-end sends them.
Json sampleCards() {
    // Reads the sample catalogue and throws if the file cannot be opened.
    const QString path = QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/cards.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no sample cards at " + path.toStdString());
    Json cards = Json::parse(file.readAll().toStdString())["cards"];
    for (Json& card : cards) {
        // Every card gets an empty image URL and a keyword-hit block whose hit content is the
        // card's own benefit summary, so the list draws highlighted summaries with nothing to
        // fetch.
        card["card_image_url"] = "";  // no network in a benchmark
        card["keyword_hit_info"] = {
            {"input_keyword_hit_list", {"할인"}},
            {"convert_keyword_hit_list", {"할인", "카드"}},
            {"keyword_hit_result", {{"hit_content", card["title_benefit_summary"]}}}};
    }
    return cards;
}

std::string responseText(int count) {
    const Json all = sampleCards();
    Json results = Json::array();
    // The catalogue is repeated in a cycle to reach count cards. With a 244-card file and count
    // 1,000, position 250 holds card 250 % 244 = 6.
    for (int i = 0; i < count; ++i) results.push_back(all[size_t(i) % all.size()]);
    Json response = {
        {"result",
         {{"pagination_info", {{"qd_card_id_count", count}, {"next_page", ""}, {"limit", 50}}},
          {"search_results", results}}}};
    return response.dump();
}

QList<CardModel> cardsOf(int count) {
    // Goes through the same JSON text and reader as a real response, so the list gets cards built
    // exactly as on arrival.
    return SearchResultModel::fromJson(SharedJson::parse(responseText(count))).cards;
}

void paintViewport(CatalogListView& view, QImage& target) {
    // Renders the viewport into an offscreen image, so painting is measured without a visible
    // window.
    QPainter painter(&target);
    view.viewport()->render(&painter);
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    // The index is p times the size, capped at the last element: 600 frames give index 300 for p =
    // 0.5 and 594 for p = 0.99.
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

void BM_ResponseToPaintedList(benchmark::State& state) {
    const std::string text = responseText(50);
    quendra::bench::ScreenBench app;
    CatalogListView view(app.screens());
    view.resize(420, 800);
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Arrival: the body text is read into cards and handed to the list.
        SearchResultModel result = SearchResultModel::fromJson(SharedJson::parse(text));
        view.setResults(CatalogListView::ResultsMode::List, result.cards, result.qdCardIdCount);
        paintViewport(view, target);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        // The list is reset to Loading outside the timing, so every iteration starts from the same
        // state and measures a fresh arrival only.
        state.PauseTiming();
        view.setResults(CatalogListView::ResultsMode::Loading, {}, 0);
        state.ResumeTiming();
    }
    // The median is computed from this loop's own steady_clock times and reported beside the
    // library's mean.
    state.counters["median_ms"] = percentile(times, 0.5);
}
BENCHMARK(BM_ResponseToPaintedList)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ScrollPaint1000(benchmark::State& state) {
    quendra::bench::ScreenBench app;
    CatalogListView view(app.screens());
    view.resize(420, 800);
    view.setResults(CatalogListView::ResultsMode::List, cardsOf(1000), 1000);
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames;
    int offset = 0;
    for (auto _ : state) {
        // Scrolls 37 pixels per frame and wraps back at the maximum offset. max(1, …) keeps the
        // modulo defined when the list fits without scrolling and the maximum offset is 0.
        offset = (offset + 37) % std::max(1, view.maximumOffset());
        const auto start = std::chrono::steady_clock::now();
        view.scrollToOffset(offset);
        paintViewport(view, target);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
}
BENCHMARK(BM_ScrollPaint1000)->Unit(benchmark::kMillisecond)->Iterations(600);

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // /proc/self/status holds a line such as "VmRSS:    123456 kB". stol skips the spaces
        // after the six-character label and stops at " kB". 0 is returned when no such line
        // exists.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

void BM_ResidentWith1000Cards(benchmark::State& state) {
    for (auto _ : state) {
        // The whole application and view are built inside the single iteration, so the reading
        // covers a fresh list.
        quendra::bench::ScreenBench app;
        CatalogListView view(app.screens());
        view.resize(420, 800);
        view.show();
        view.setResults(CatalogListView::ResultsMode::List, cardsOf(1000), 1000);
        QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        // Paints at 50 evenly spaced offsets across the whole list, so rows from top to bottom
        // have been drawn before memory is read. Pending events are then processed before the
        // reading is taken.
        for (int step = 0; step < 50; ++step) {
            view.scrollToOffset(step * view.maximumOffset() / 50);
            paintViewport(view, target);
        }
        QCoreApplication::processEvents();
        state.counters["rss_mb"] = double(residentKb()) / 1024.0;
    }
}
BENCHMARK(BM_ResidentWith1000Cards)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HighlightSummary(benchmark::State& state) {
    // The sample text is repeated twice and cut at 100 characters, giving the fixed summary length
    // the benchmark reports.
    const QString summary =
        QStringLiteral(
            "대중교통 10% 할인, 전가맹점 1% 할인, 카페 20% 할인, 편의점 5% 할인, "
            "주유 리터당 60원 할인, 영화 3천원 할인, 통신요금 5천원 할인 혜택 ")
            .repeated(2)
            .left(100);
    const QStringList keywords{QStringLiteral("할인"), QStringLiteral("카페 주유"),
                               QStringLiteral("교통")};
    for (auto _ : state) benchmark::DoNotOptimize(highlightOccurrences(summary, keywords));
    state.counters["chars"] = double(summary.size());
}
BENCHMARK(BM_HighlightSummary)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is constructed, because the platform plugin is chosen at
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
