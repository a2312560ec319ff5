// Expenses tab: choosing another month until the page has painted it (the
// analysis of the month until its state is out, the page updated from the new
// state, a full repaint of an 800 × 720 window), over the four sample documents read without
// network. Yardsticks in the same run: repainting the same page unchanged, and
// a bare widget of the same size with one label. Medians of 60 choices; the
// process's resident memory with the tab open.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <map>
#include <vector>

#include "api_manager.h"
#include "app_utils.h"
#include "bench_support.h"
#include "box_store.h"
#include "firebase_options.h"
#include "merchant_category.h"
#include "my_card_repository.h"
#include "navigator.h"
#include "screen_bench_support.h"
#include "spending_bloc.h"
#include "spending_page.h"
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

constexpr int kChoices = 60;
const QSize kWindow(800, 720);

double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

void BM_ExpensesTabMonthChosenToPainted(benchmark::State& state) {
    ScreenBench app;
    APIManager api(DeploymentSettings::current(), app.cache);
    SpendingBloc bloc(std::make_shared<DocumentRepository>(api),
                      std::make_shared<MerchantCategoryTable>());
    QElapsedTimer timer;
    QString waitingFor;
    // Connected before the page: the state is out, the page has not drawn it yet.
    double deliveredMs = -1;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] {
        if (dynamic_cast<const SpendingStateLoaded*>(bloc.state().get()) &&
            bloc.state()->pageModel->month == waitingFor) {
            deliveredMs = timer.nsecsElapsed() / 1e6;
        }
    });
    Navigator navigator;
    AppUtils::navigatorState() = &navigator;
    auto* page = new SpendingPage(bloc, *app.preferences);
    navigator.setHome(page);
    // Connected after the page: the page has drawn the state when this runs.
    double paintedMs = -1, updatedMs = -1;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] {
        if (!dynamic_cast<const SpendingStateLoaded*>(bloc.state().get())) return;
        if (bloc.state()->pageModel->month != waitingFor) return;
        updatedMs = timer.nsecsElapsed() / 1e6;
        navigator.repaint();
        paintedMs = timer.nsecsElapsed() / 1e6;
    });
    navigator.resize(kWindow);
    navigator.show();
    if (!waitFor([&] { return navigator.windowHandle() && navigator.windowHandle()->isExposed(); }))
        qWarning("window not exposed");
    if (!waitFor([&] { return page->mode() == SpendingPage::Mode::Loaded; }))
        qFatal("the analysis did not load");
    const QStringList months = bloc.state()->pageModel->months;

    QWidget bare;
    auto* layout = new QVBoxLayout(&bare);
    layout->addWidget(new QLabel(QStringLiteral("지출 분석")));
    bare.resize(kWindow);
    bare.show();
    waitFor([&] { return bare.windowHandle() && bare.windowHandle()->isExposed(); });

    for (auto _ : state) {
        std::vector<double> chosen, unchanged, plain, analysed, updated;
        for (int i = 0; i < kChoices; ++i) {
            waitingFor = months[(i + 1) % months.size()];
            paintedMs = -1;
            timer.start();
            bloc.add<SpendingEventMonthChosen>(waitingFor);
            if (!waitFor([&] { return paintedMs >= 0; })) qFatal("month not painted");
            chosen.push_back(paintedMs);
            analysed.push_back(deliveredMs);
            updated.push_back(updatedMs - deliveredMs);

            timer.start();
            navigator.repaint();
            unchanged.push_back(timer.nsecsElapsed() / 1e6);

            timer.start();
            bare.repaint();
            plain.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double month = median(chosen);
        state.SetIterationTime(month / 1e3);
        state.counters["month_to_painted_median_ms"] = month;
        state.counters["month_to_painted_max_ms"] = *std::max_element(chosen.begin(), chosen.end());
        state.counters["state_out_median_ms"] = median(analysed);
        state.counters["page_update_median_ms"] = median(updated);
        state.counters["same_page_repaint_median_ms"] = median(unchanged);
        state.counters["bare_widget_repaint_median_ms"] = median(plain);
        state.counters["ratio_to_same_page_repaint"] = month / median(unchanged);
        state.counters["ratio_to_bare_widget"] = month / median(plain);
        state.counters["rss_with_tab_open_mb"] = residentMegabytes();
    }
    AppUtils::navigatorState() = nullptr;
}
BENCHMARK(BM_ExpensesTabMonthChosenToPainted)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
