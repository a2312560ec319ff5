// The estimate of every card of the sample catalogue (244 cards) from a
// profile loaded from the four sample my-card documents (goal: under 5 ms),
// beside a yardstick measured in the same run: reading the catalogue's cards
// into models from their parsed JSON. Then the backtest of the four held
// cards: the engine on each card's own approvals against what its documents
// say was paid. Debug builds log a few lines per document; run with
// 2>/dev/null for clean figures.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "api_manager.h"
#include "card_estimate.h"
#include "estimate_texts.h"
#include "held_card_backtest.h"
#include "json.h"
#include "merchant_category.h"

namespace {

using namespace quendra;

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

const Json& catalogueJson() {
    static const Json cards = [] {
        const QByteArray bytes =
            readFile(QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/cards.json"));
        return Json::parse(bytes.constBegin(), bytes.constEnd())["cards"];
    }();
    return cards;
}

QList<CardModel> readCatalogue() {
    QList<CardModel> cards;
    for (const Json& card : catalogueJson())
        cards << CardModel::fromJson(SharedJson::parse(dumpCompact(card)));
    return cards;
}

const std::vector<MyCardPtr>& sampleHeldCards() {
    static const std::vector<MyCardPtr> cards = [] {
        std::vector<MyCardPtr> read;
        for (const QString& id : APIManager::myCardIds()) {
            const QByteArray bytes =
                readFile(QDir(QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/my-cards"))
                             .filePath(id + ".json"));
            auto card = MyCardModel::convenient(id);
            card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
            card->isDetailInfoLoaded = true;
            read.push_back(std::move(card));
        }
        return read;
    }();
    return cards;
}

const MerchantCategoryTable& shippedTable() {
    static const MerchantCategoryTable table;
    return table;
}

MerchantClass classOf(const QString& merchant) {
    return shippedTable().classOf(merchant);
}

const SpendingProfile& sampleProfile() {
    static const SpendingProfile profile = SpendingProfile::fromCards(sampleHeldCards(), classOf);
    return profile;
}

void printTopTen(const QList<CardModel>& cards) {
    std::printf("\ntop ten for the sample spending (as the ranking shows them)\n");
    // The ranking lists the cards the search lists: those that can be applied for.
    QList<CardModel> issuable;
    for (const CardModel& card : cards) {
        if (jsonread::text(card.json(), "issuable_flag") == QStringLiteral("1")) issuable << card;
    }
    const std::vector<CardEstimate> ranked =
        CardEstimator(sampleProfile(), AdvisorConversions{}).rank(issuable);
    for (size_t i = 0; i < ranked.size() && i < 10; ++i) {
        std::printf("%2zu. %s · %s\n", i + 1, ranked[i].card.qdCardName.toUtf8().constData(),
                    estimate_texts::figure(ranked[i]).toUtf8().constData());
    }
}

void printBacktest(const QList<CardModel>& cards) {
    std::printf(
        "\nbacktest: engine on each held card's own approvals vs what its documents paid\n");
    std::printf("%-34s %-7s %10s %10s %10s %s\n", "card", "month", "engine", "paid", "diff",
                "within 15%/2,000");
    const auto results =
        HeldCardBacktester::runAll({sampleHeldCards(), classOf}, cards, AdvisorConversions{});
    for (const auto& [id, result] : results) {
        QString name = id;
        for (const CardModel& card : cards) {
            if (card.qdCardId == id) name = card.qdCardName;
        }
        for (const BacktestMonth& month : result.months) {
            std::printf("%-34s %-7s %10lld %10lld %+10lld %s\n",
                        (id + QLatin1Char(' ') + name.left(14)).toUtf8().constData(),
                        month.yearMonth.toUtf8().constData(),
                        static_cast<long long>(month.estimate), static_cast<long long>(month.paid),
                        static_cast<long long>(month.difference()), month.isClose() ? "yes" : "NO");
        }
    }
}

// The whole ranking as the screen makes it: a fresh estimator (so every
// place is matched anew) over every card, the benefit texts read once per
// catalogue as the ranking controller keeps them.
std::size_t rankAll(const QList<CardModel>& cards) {
    static const auto terms = std::make_shared<CardTermsCache>();
    const CardEstimator estimator(sampleProfile(), AdvisorConversions{}, terms);
    return estimator.rank(cards).size();
}

// The first ranking of a catalogue: its benefit texts read as well.
std::size_t rankAllReadingTexts(const QList<CardModel>& cards) {
    const CardEstimator estimator(sampleProfile(), AdvisorConversions{});
    return estimator.rank(cards).size();
}

void BM_EstimateWholeCatalogue(benchmark::State& state) {
    const QList<CardModel> cards = readCatalogue();
    for (auto _ : state) benchmark::DoNotOptimize(rankAll(cards));
    state.counters["cards"] = double(cards.size());
}
BENCHMARK(BM_EstimateWholeCatalogue)->Unit(benchmark::kMicrosecond);

void BM_EstimateWholeCatalogueReadingItsTexts(benchmark::State& state) {
    const QList<CardModel> cards = readCatalogue();
    for (auto _ : state) benchmark::DoNotOptimize(rankAllReadingTexts(cards));
    state.counters["cards"] = double(cards.size());
}
BENCHMARK(BM_EstimateWholeCatalogueReadingItsTexts)->Unit(benchmark::kMicrosecond);

// Yardstick: the catalogue's cards read into models from parsed JSON.
void BM_ReadCatalogueYardstick(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readCatalogue().size());
}
BENCHMARK(BM_ReadCatalogueYardstick)->Unit(benchmark::kMicrosecond);

double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Median CPU time of this thread per call: the machine is shared.
template <typename F>
double medianMicros(int runs, F&& call) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMicros();
        call();
        times.push_back(threadCpuMicros() - start);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

void printSideBySide() {
    const QList<CardModel> cards = readCatalogue();
    const double estimate = medianMicros(200, [&] { benchmark::DoNotOptimize(rankAll(cards)); });
    const double first =
        medianMicros(50, [&] { benchmark::DoNotOptimize(rankAllReadingTexts(cards)); });
    const double yardstick =
        medianMicros(200, [&] { benchmark::DoNotOptimize(readCatalogue().size()); });
    const SpendingProfile& profile = sampleProfile();
    std::size_t approvals = 0;
    for (const auto& merchant : profile.merchants) approvals += merchant.approvals.size();
    std::printf("\nprofile: %d months, %zu merchants, %zu approvals\n", profile.monthCount(),
                profile.merchants.size(), approvals);
    std::printf("estimate and rank %lld cards: median %.0f us CPU (goal < 5000 us)\n",
                static_cast<long long>(cards.size()), estimate);
    std::printf("the first ranking, reading every benefit text too: median %.0f us CPU\n", first);
    std::printf("yardstick, read the same cards: median %.0f us CPU\n", yardstick);
    std::printf("ratio estimate / yardstick %.2f, first ranking / yardstick %.2f\n",
                estimate / yardstick, first / yardstick);
    printTopTen(cards);
    printBacktest(cards);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSideBySide();
    benchmark::Shutdown();
    return 0;
}
