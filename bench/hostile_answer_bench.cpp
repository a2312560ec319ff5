// The worst answers the size limit lets through, from their text to the painted
// screen, against the ordinary sample answer in the same run (the yardstick):
// (a) a search page filling the limit, as one card with huge texts, as many
// cards with long texts, or as cards with long keyword lists; (b) a card
// detail filling the limit with huge texts and benefits. Goal: under 100 ms.
// An answer is parsed and read on a worker thread and shown on the GUI thread:
// median_ms is arrival to painted (both parts), window_ms the GUI thread's part.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "api_manager.h"
#include "bench_support.h"
#include "box_store.h"
#include "cache_manager.h"
#include "card_detail_bloc.h"
#include "card_detail_page.h"
#include "card_detail_reader.h"
#include "catalog_list_view.h"
#include "deployment_settings.h"
#include "json.h"
#include "screen_bench_support.h"
#include "search_result_model.h"
#include "theme.h"

using namespace quendra;

namespace {

std::size_t limitBytes() {
    return std::size_t(DeploymentSettings::load(QString(), QProcessEnvironment()).maxResponseBytes);
}

// Korean words with spaces, of about the given number of bytes.
std::string hugeText(std::size_t bytes) {
    static const std::string word = "가나다라마바사아자차 ";
    std::string text;
    text.reserve(bytes + word.size());
    while (text.size() < bytes) text += word;
    return text;
}

// The sample catalogue's cards, without pictures (no network in a benchmark).
Json sampleCards() {
    QFile file(QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/cards.json"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no sample cards");
    Json cards = Json::parse(file.readAll().toStdString())["cards"];
    for (Json& card : cards) {
        card["card_image_url"] = "";
        card["keyword_hit_info"] = {
            {"input_keyword_hit_list", {"할인"}},
            {"convert_keyword_hit_list", {"할인", "카드"}},
            {"keyword_hit_result", {{"hit_content", card["title_benefit_summary"]}}}};
    }
    return cards;
}

std::string searchAnswer(const Json& cards) {
    const Json answer = {{"result",
                          {{"pagination_info",
                            {{"qd_card_id_count", cards.size()}, {"next_page", ""}, {"limit", 50}}},
                           {"search_results", cards}}}};
    return answer.dump();
}

// The ordinary answer: the first 50 sample cards.
std::string ordinaryPage() {
    const Json all = sampleCards();
    Json cards = Json::array();
    for (std::size_t i = 0; i < 50; ++i) cards.push_back(all[i % all.size()]);
    return searchAnswer(cards);
}

// Cards like the first sample card with texts of textBytes each and keyword
// lists of keywords words, as many as the limit holds.
std::string pageFillingTheLimit(std::size_t textBytes, std::size_t keywords) {
    Json card = sampleCards()[0];
    const std::string text = hugeText(textBytes);
    card["qd_card_name"] = text;
    card["title_benefit_summary"] = text;
    card["keyword_hit_info"]["keyword_hit_result"]["hit_content"] = text;
    Json words = Json::array();
    for (std::size_t i = 0; i < keywords; ++i) words.push_back("가" + std::to_string(i));
    if (keywords > 0) card["keyword_hit_info"]["convert_keyword_hit_list"] = words;
    const std::size_t cardBytes = card.dump().size() + 1;
    const std::size_t limit = limitBytes() - 1024;
    Json cards = Json::array();
    while ((cards.size() + 1) * cardBytes < limit) cards.push_back(card);
    const std::string answer = searchAnswer(cards);
    if (answer.size() > limitBytes()) throw std::runtime_error("the page passes the limit");
    return answer;
}

double millisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The two parts of showing an answer: read on a worker thread (parse, reader,
// cache text), then shown on the GUI thread.
struct Shown {
    double readMs = 0;
    double windowMs = 0;
};

// Runs the hostile and the ordinary answer in turn; the iteration time is the
// hostile one from arrival to painted, and the counters give both medians,
// their ratio, and the part that holds the window.
void measureAgainstYardstick(benchmark::State& state, const std::function<Shown()>& hostile,
                             const std::function<Shown()>& yardstick) {
    std::vector<double> hostileMs;
    std::vector<double> hostileWindowMs;
    std::vector<double> yardstickMs;
    for (auto _ : state) {
        const Shown ordinary = yardstick();
        yardstickMs.push_back(ordinary.readMs + ordinary.windowMs);
        const Shown shown = hostile();
        hostileMs.push_back(shown.readMs + shown.windowMs);
        hostileWindowMs.push_back(shown.windowMs);
        state.SetIterationTime(hostileMs.back() / 1e3);
    }
    const double hostileMedian = bench::median(hostileMs);
    const double yardstickMedian = bench::median(yardstickMs);
    state.counters["median_ms"] = hostileMedian;
    state.counters["window_ms"] = bench::median(hostileWindowMs);
    state.counters["yardstick_ms"] = yardstickMedian;
    state.counters["ratio"] = hostileMedian / yardstickMedian;
    state.counters["answer_mb"] = double(limitBytes()) / (1 << 20);
}

// Arrival to painted list: the body read as the search endpoint reads it, the
// list given the cards, one viewport painted.
Shown pageToPaintedList(const QByteArray& text, CatalogListView& view, QImage& target) {
    Shown shown;
    SearchResultModel result;
    shown.readMs = millisecondsOf([&] {
        const SharedJson response = APIManager::parseAnswer(text, QStringLiteral("/search"));
        benchmark::DoNotOptimize(CacheManager::entryText(text, response, 0));
        result = SearchResultModel::fromJson(response);
    });
    shown.windowMs = millisecondsOf([&] {
        view.setResults(CatalogListView::ResultsMode::List, result.cards, result.qdCardIdCount);
        QPainter painter(&target);
        view.viewport()->render(&painter);
        painter.end();
        view.setResults(CatalogListView::ResultsMode::Loading, {}, 0);
    });
    return shown;
}

void BM_PageFillingTheLimitToPaintedList(benchmark::State& state) {
    const std::size_t limit = limitBytes();
    // 0: one card whose three texts fill the limit; 1: cards with 6 KB texts;
    // 2: cards with 2,000 keywords each.
    const QByteArray hostile =
        QByteArray::fromStdString(state.range(0) == 0   ? pageFillingTheLimit(limit / 3 - 4096, 0)
                                  : state.range(0) == 1 ? pageFillingTheLimit(6 * 1024, 0)
                                                        : pageFillingTheLimit(200, 2000));
    const QByteArray ordinary = QByteArray::fromStdString(ordinaryPage());
    quendra::bench::ScreenBench app;
    CatalogListView view(app.screens());
    view.resize(420, 800);
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    measureAgainstYardstick(
        state, [&] { return pageToPaintedList(hostile, view, target); },
        [&] { return pageToPaintedList(ordinary, view, target); });
}
BENCHMARK(BM_PageFillingTheLimitToPaintedList)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A detail controller whose states the benchmark sets directly.
class ShownDetailBloc : public CardDetailBloc {
public:
    ShownDetailBloc() : CardDetailBloc(nullptr) {}
    void show(std::shared_ptr<const CardDetailState> state) { emitState(std::move(state)); }
};

std::string detailAnswer(Json card) {
    const Json answer = {{"result", {{"detail_results", Json::array({std::move(card)})}}}};
    return answer.dump();
}

// A card whose name, summary and benefit texts share the limit.
std::string detailFillingTheLimit() {
    Json card = sampleCards()[0];
    const std::size_t benefits = 8;
    const std::size_t share = limitBytes() / (2 + 4 * benefits) - 1024;
    const std::string text = hugeText(share);
    card["qd_card_name"] = text;
    card["title_benefit_summary"] = text;
    Json summaries = Json::array();
    Json details = Json::array();
    for (std::size_t i = 0; i < benefits; ++i) {
        summaries.push_back({{"benefit_summary", "혜택"}});
        details.push_back({{"benefit_category", text},
                           {"benefit_summary_simple", text},
                           {"benefit_category_details", text},
                           {"benefit_content_simple", text}});
    }
    card["benefit_summary_info"] = {{"benefit_summary_info_list", summaries}};
    card["benefit_detail_info"] = {{"benefit_summary_info_list", details}};
    const std::string answer = detailAnswer(card);
    if (answer.size() > limitBytes()) throw std::runtime_error("the card passes the limit");
    return answer;
}

Shown detailToPaintedPage(const QByteArray& text, ShownDetailBloc& bloc, CardDetailPage& page,
                          QImage& target) {
    Shown shown;
    QList<CardModel> cards;
    shown.readMs = millisecondsOf([&] {
        const SharedJson response = APIManager::parseAnswer(text, QStringLiteral("/detail"));
        benchmark::DoNotOptimize(CacheManager::entryText(text, response, 0));
        cards = readCardDetailResponse(response);
    });
    shown.windowMs = millisecondsOf([&] {
        bloc.show(std::make_shared<const CardDetailStateDataLoaded>(cards.first()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPainter painter(&target);
        page.render(&painter);
    });
    return shown;
}

void BM_DetailFillingTheLimitToPaintedPage(benchmark::State& state) {
    const QByteArray hostile = QByteArray::fromStdString(detailFillingTheLimit());
    const QByteArray ordinary = QByteArray::fromStdString(detailAnswer(sampleCards()[0]));
    ShownDetailBloc bloc;
    quendra::bench::ScreenBench app;
    CardDetailPage page(bloc, app.screens(),
                        QString::fromStdString(sampleCards()[0]["qd_card_id"]));
    page.resize(420, 800);
    page.show();
    QImage target(page.size(), QImage::Format_ARGB32_Premultiplied);
    measureAgainstYardstick(
        state, [&] { return detailToPaintedPage(hostile, bloc, page, target); },
        [&] { return detailToPaintedPage(ordinary, bloc, page, target); });
}
BENCHMARK(BM_DetailFillingTheLimitToPaintedPage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
