// "어떤 카드로?": the user's four sample cards ranked for a payment at each of
// 100 shops (goal: under 5 ms for the 100), beside a yardstick measured in the
// same run: reading the four sample my-card documents into models. The
// advisor itself (terms read, each card's month priced once) is built before
// the measured loop, as the page builds it once per visit; its building is
// measured on its own. Run with 2>/dev/null for clean figures.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "api_manager.h"
#include "json.h"
#include "merchant_category.h"
#include "which_card.h"
#include "which_card_source.h"

namespace {

using namespace quendra;

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

const std::vector<QByteArray>& documentBytes() {
    static const std::vector<QByteArray> bytes = [] {
        std::vector<QByteArray> all;
        for (const QString& id : APIManager::myCardIds())
            all.push_back(readFile(QDir(QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/my-cards"))
                                       .filePath(id + ".json")));
        return all;
    }();
    return bytes;
}

std::vector<MyCardPtr> readDocuments() {
    std::vector<MyCardPtr> cards;
    for (qsizetype i = 0; i < APIManager::myCardIds().size(); ++i) {
        const QByteArray& bytes = documentBytes()[size_t(i)];
        auto card = MyCardModel::convenient(APIManager::myCardIds()[i]);
        card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
        card->isDetailInfoLoaded = true;
        cards.push_back(std::move(card));
    }
    return cards;
}

// The catalogue cards of the four sample cards.
const std::map<QString, CardModel>& catalogue() {
    static const std::map<QString, CardModel> cards = [] {
        const QByteArray bytes =
            readFile(QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/cards.json"));
        const Json all = Json::parse(bytes.constBegin(), bytes.constEnd())["cards"];
        std::map<QString, CardModel> found;
        for (const Json& card : all) {
            const QString id = QString::fromStdString(card.value("qd_card_id", ""));
            if (APIManager::myCardIds().contains(id))
                found.emplace(id, CardModel::fromJson(SharedJson::parse(dumpCompact(card))));
        }
        return found;
    }();
    return cards;
}

const MerchantCategoryTable& table() {
    static const MerchantCategoryTable shipped;
    return shipped;
}

WhichCardAdvisor makeAdvisor() {
    std::vector<HeldCardMonth> months;
    std::vector<MyCardApprovalPtr> history;
    for (const MyCardPtr& card : readDocuments()) {
        const auto listed = catalogue().find(card->cardId);
        months.push_back(HeldCardMonth::fromDocument(
            *card, listed == catalogue().end() ? std::nullopt : std::optional(listed->second)));
        const auto approvals = WhichCardSource::historyOf(*card);
        history.insert(history.end(), approvals.begin(), approvals.end());
    }
    return WhichCardAdvisor(std::move(months), std::move(history),
                            [](const QString& merchant) { return table().classOf(merchant); }, {});
}

// 100 shops: the user's own and the table's brands, as the field offers them.
QStringList hundredShops(const WhichCardAdvisor& advisor) {
    QStringList shops = advisor.completions().mid(0, 100);
    for (int i = 0; shops.size() < 100; ++i) shops << QStringLiteral("동네가게 %1").arg(i);
    return shops;
}

void BM_ReadFourDocuments(benchmark::State& state) {
    documentBytes();
    for (auto _ : state) benchmark::DoNotOptimize(readDocuments());
}
BENCHMARK(BM_ReadFourDocuments)->Unit(benchmark::kMillisecond);

void BM_RankCardsFor100Shops(benchmark::State& state) {
    const WhichCardAdvisor advisor = makeAdvisor();
    const QStringList shops = hundredShops(advisor);
    qint64 amount = 5'000;
    for (auto _ : state) {
        for (const QString& shop : shops) {
            benchmark::DoNotOptimize(advisor.rank(shop, amount));
            amount = amount % 100'000 + 1'000;  // a different amount each time
        }
    }
    state.counters["shops"] = double(shops.size());
    state.counters["cards"] = double(advisor.cards().size());
}
BENCHMARK(BM_RankCardsFor100Shops)->Unit(benchmark::kMillisecond);

void BM_BuildAdvisor(benchmark::State& state) {
    documentBytes();
    catalogue();
    for (auto _ : state) benchmark::DoNotOptimize(makeAdvisor());
}
BENCHMARK(BM_BuildAdvisor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
