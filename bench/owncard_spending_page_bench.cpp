// Expenses tab with the user's own cards: choosing another month until the
// page has painted it, over 20,000 imported approvals (two cards, twelve
// months) read from the own-card store. Yardsticks in the same run: repainting
// the same page unchanged, and a bare widget of the same size with one label.
// Medians of 60 choices.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <vector>

#include "api_manager.h"
#include "app_utils.h"
#include "bench_support.h"
#include "box_store.h"
#include "firebase_options.h"
#include "merchant_category.h"
#include "navigator.h"
#include "own_card_repository.h"
#include "own_card_store.h"
#include "screen_bench_support.h"
#include "spending_bloc.h"
#include "spending_page.h"
#include "theme.h"

namespace {

using namespace quendra;
using namespace quendra::bench;

constexpr int kApprovals = 20'000;

// Two cards of 10,000 approvals each over the twelve months to 2026-09, at a
// few hundred shops, written as two imports.
void fillStore(OwnCardStore& store) {
    const QStringList shops = {
        QStringLiteral("GS25 역삼점"),     QStringLiteral("스타벅스 강남R점"),
        QStringLiteral("이마트 성수점"),   QStringLiteral("쿠팡"),
        QStringLiteral("서울교통공사"),    QStringLiteral("올리브영 강남점"),
        QStringLiteral("김밥천국 역삼점"), QStringLiteral("배달의민족"),
        QStringLiteral("SK에너지 주유소"), QStringLiteral("CGV 용산"),
    };
    for (int c = 0; c < 2; ++c) {
        const OwnCard card =
            store.addCard(QStringLiteral("BENCH_%1").arg(c), QStringLiteral("카드 %1").arg(c + 1));
        OwnCardStore::ImportRequest request;
        request.cardId = card.id;
        request.fileName = QStringLiteral("bench-%1.csv").arg(c);
        const QDate first(2025, 10, 1);
        for (int i = 0; i < kApprovals / 2; ++i) {
            StatementRow row;
            row.line = i + 2;
            row.date = first.addDays((i * 365) / (kApprovals / 2));
            row.time = QTime(8 + i % 12, i % 60);
            // Forty shops of each kind: "GS25 역삼점 7".
            row.shop = shops[i % shops.size()] + QStringLiteral(" %1").arg(i % 40);
            row.amount = 1'000 + (i * 7'919) % 90'000;
            row.approvalNumber = QStringLiteral("%1%2").arg(c).arg(i, 8, 10, QLatin1Char('0'));
            row.identity = QStringLiteral("n:") + row.approvalNumber;
            request.rows << row;
        }
        store.importStatement(request);
    }
}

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

void BM_OwnCardsExpensesTabMonthChosenToPainted(benchmark::State& state) {
    ScreenBench app;
    APIManager api(DeploymentSettings::current(), app.cache);
    QTemporaryDir dir;
    OwnCardStore store(dir.path());
    fillStore(store);
    // No catalogue: a month switch prices nothing; it sorts and sums approvals.
    auto repository = std::make_shared<OwnCardRepository>(
        api, [&store] { return &store; }, [] { return false; }, nullptr);
    SpendingBloc bloc(repository, std::make_shared<MerchantCategoryTable>());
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
        // What the tab analyses: every approval of every card read from the store.
        qint64 approvals = 0;
        for (const MyCardPtr& card : bloc.state()->pageModel->cards)
            for (const auto& [key, monthly] : card->monthlyPerformances)
                approvals += qint64(monthly->countedApprovals.size());
        state.counters["approvals"] = double(approvals);
        state.counters["months"] = double(months.size());
    }
    AppUtils::navigatorState() = nullptr;
}
BENCHMARK(BM_OwnCardsExpensesTabMonthChosenToPainted)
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
