// What the expenses-tab benchmarks share: the page in an 800 × 720 window and
// a month chosen until the page has painted it (the analysis of the month
// until its state is out, the page updated from the new state, a full
// repaint), 60 times. Yardsticks in the same run: repainting the same page
// unchanged, and a bare widget of the same size with one label.
#pragma once

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "app_utils.h"
#include "bench_support.h"
#include "navigator.h"
#include "spending_bloc.h"
#include "spending_page.h"

namespace quendra::bench {

inline double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

class SpendingPageBench {
public:
    static constexpr int kChoices = 60;

    SpendingPageBench(SpendingBloc& bloc, AppUtils& preferences) : bloc_(bloc) {
        // Connected before the page: the state is out, the page has not drawn it yet.
        QObject::connect(&bloc_, &BlocBase::stateChanged, &navigator_, [this] {
            if (isAwaited()) deliveredMs_ = timer_.nsecsElapsed() / 1e6;
        });
        AppUtils::navigatorState() = &navigator_;
        page_ = new SpendingPage(bloc_, preferences);
        navigator_.setHome(page_);
        // Connected after the page: the page has drawn the state when this runs.
        QObject::connect(&bloc_, &BlocBase::stateChanged, &navigator_, [this] {
            if (!isAwaited()) return;
            updatedMs_ = timer_.nsecsElapsed() / 1e6;
            navigator_.repaint();
            paintedMs_ = timer_.nsecsElapsed() / 1e6;
        });
        const QSize window(800, 720);
        navigator_.resize(window);
        navigator_.show();
        if (!waitFor([&] {
                return navigator_.windowHandle() && navigator_.windowHandle()->isExposed();
            }))
            qWarning("window not exposed");
        if (!waitFor([&] { return page_->mode() == SpendingPage::Mode::Loaded; }))
            qFatal("the analysis did not load");
        months_ = bloc_.state()->pageModel->months;

        auto* layout = new QVBoxLayout(&bare_);
        layout->addWidget(new QLabel(QStringLiteral("지출 분석")));
        bare_.resize(window);
        bare_.show();
        waitFor([&] { return bare_.windowHandle() && bare_.windowHandle()->isExposed(); });
    }
    ~SpendingPageBench() { AppUtils::navigatorState() = nullptr; }
    SpendingPageBench(const SpendingPageBench&) = delete;
    SpendingPageBench& operator=(const SpendingPageBench&) = delete;

    const QStringList& months() const { return months_; }

    // Chooses the months round and round; the medians go to the counters.
    void chooseMonths(benchmark::State& state) {
        std::vector<double> chosen, unchanged, plain, analysed, updated;
        for (int i = 0; i < kChoices; ++i) {
            awaited_ = months_[(i + 1) % months_.size()];
            paintedMs_ = -1;
            timer_.start();
            bloc_.add<SpendingEventMonthChosen>(awaited_);
            if (!waitFor([&] { return paintedMs_ >= 0; })) qFatal("month not painted");
            chosen.push_back(paintedMs_);
            analysed.push_back(deliveredMs_);
            updated.push_back(updatedMs_ - deliveredMs_);

            timer_.start();
            navigator_.repaint();
            unchanged.push_back(timer_.nsecsElapsed() / 1e6);

            timer_.start();
            bare_.repaint();
            plain.push_back(timer_.nsecsElapsed() / 1e6);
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

private:
    bool isAwaited() const {
        return dynamic_cast<const SpendingStateLoaded*>(bloc_.state().get()) &&
               bloc_.state()->pageModel->month == awaited_;
    }

    SpendingBloc& bloc_;
    Navigator navigator_;
    SpendingPage* page_ = nullptr;
    QWidget bare_;
    QStringList months_;
    QString awaited_;
    QElapsedTimer timer_;
    double deliveredMs_ = -1;
    double updatedMs_ = -1;
    double paintedMs_ = -1;
};

}  // namespace quendra::bench
