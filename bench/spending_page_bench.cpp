// Expenses tab: choosing another month until the page has painted it (the
// analysis of the month until its state is out, the page updated from the new
// state, a full repaint of an 800 × 720 window), over the four sample documents read without
// network. Yardsticks in the same run: repainting the same page unchanged, and
// a bare widget of the same size with one label. Medians of 60 choices; the
// process's resident memory with the tab open.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "api_manager.h"
#include "app_utils.h"
#include "box_store.h"
#include "firebase_options.h"
#include "merchant_category.h"
#include "my_card_repository.h"
#include "screen_bench_support.h"
#include "spending_bloc.h"
#include "spending_page_bench_support.h"
#include "theme.h"

namespace {

using namespace quendra;
using namespace quendra::bench;

// The four sample cards, each document read from the sample data at once.
class DocumentRepository : public MyCardRepository {
public:
    explicit DocumentRepository(APIManager& api) : MyCardRepository(api) {
        const QString dir = QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/my-cards/");
        for (const QString& id : APIManager::myCardIds()) {
            QFile file(dir + id + QStringLiteral(".json"));
            if (!file.open(QIODevice::ReadOnly)) qFatal("missing sample document");
            const QByteArray bytes = file.readAll();
            documents_[id] = SharedJson::parse(bytes.constBegin(), bytes.constEnd());
        }
    }
    QFuture<QList<MyCardPtr>> loadMyCard() override {
        QList<MyCardPtr> cards;
        for (const QString& id : APIManager::myCardIds()) {
            auto card = MyCardModel::convenient(id);
            card->cardName = id;
            cards << card;
        }
        return QtFuture::makeReadyFuture(cards);
    }
    QFuture<MyCardPtr> getMyCardDetail(MyCardPtr card) override {
        card->updateDetailInfo(documents_.at(card->cardId));
        return QtFuture::makeReadyFuture(card);
    }

private:
    std::map<QString, SharedJson> documents_;
};

void BM_ExpensesTabMonthChosenToPainted(benchmark::State& state) {
    ScreenBench app;
    APIManager api(DeploymentSettings::current(), app.cache);
    SpendingBloc bloc(std::make_shared<DocumentRepository>(api),
                      std::make_shared<MerchantCategoryTable>());
    SpendingPageBench page(bloc, *app.preferences);
    for (auto _ : state) {
        page.chooseMonths(state);
    }
}
BENCHMARK(BM_ExpensesTabMonthChosenToPainted)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quendra::bench::runWidgetBenchmarks(argc, argv);
}
