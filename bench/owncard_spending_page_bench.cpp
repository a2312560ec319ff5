// Expenses tab with the user's own cards: choosing another month until the
// page has painted it, over 20,000 imported approvals (two cards, twelve
// months) read from the own-card store. Yardsticks in the same run: repainting
// the same page unchanged, and a bare widget of the same size with one label.
// Medians of 60 choices.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "api_manager.h"
#include "app_utils.h"
#include "box_store.h"
#include "firebase_options.h"
#include "merchant_category.h"
#include "own_card_repository.h"
#include "own_card_store.h"
#include "screen_bench_support.h"
#include "spending_bloc.h"
#include "spending_page_bench_support.h"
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
    SpendingPageBench page(bloc, *app.preferences);
    for (auto _ : state) {
        page.chooseMonths(state);
        // What the tab analyses: every approval of every card read from the store.
        qint64 approvals = 0;
        for (const MyCardPtr& card : bloc.state()->pageModel->cards)
            for (const auto& [key, monthly] : card->monthlyPerformances)
                approvals += qint64(monthly->countedApprovals.size());
        state.counters["approvals"] = double(approvals);
        state.counters["months"] = double(page.months().size());
    }
}
BENCHMARK(BM_OwnCardsExpensesTabMonthChosenToPainted)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quendra::bench::runWidgetBenchmarks(argc, argv);
}
