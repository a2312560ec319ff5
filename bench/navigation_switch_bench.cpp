// Home shell: switching the navigation style (preference written, reload
// requested, rebuilt shell painted) and switching tabs (tap to painted page),
// each as the median of 50 switches; resident memory after 10 and after 200
// style switches, to show that replaced shells are freed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "app_frame.h"
#include "app_utils.h"
#include "bench_support.h"
#include "bloc_registry.h"
#include "box_store.h"
#include "default_tab_bar.h"
#include "firebase_options.h"
#include "home_page.h"
#include "route_manager.h"
#include "screen_bench_support.h"
#include "theme.h"
#include "top_bar_navigation.h"

namespace {

using namespace quendra;
using namespace quendra::bench;

// Declared ahead of Running because tapTab calls it; the definition follows the struct.
void click(QWidget* widget, QPoint at);

// The frame, the registry with the home controller and the home page, shown.
struct Running {
    // The steps run in a fixed order: register the factory, then look the bloc up, then set the
    // hot-reload hook and route generator before the home page exists, then do the first rebuild,
    // and only then show the window.
    Running() {
        registry.registerFactory<HomeBloc>([this] {
            auto bloc = std::make_unique<HomeBloc>(app.routes);
            bloc->add<HomeEventInit>();
            return bloc;
        });
        HomeBloc& bloc = registry.lookup<HomeBloc>();
        // The handler turns a preferences hot reload into a HomeEventHotReload on the bloc, which
        // is the path switchStyle relies on to rebuild the shell.
        app.preferences->setHotReloadHandler([&bloc] { bloc.add<HomeEventHotReload>(); });
        frame.navigator()->setRouteGenerator(
            [this](const RouteSettings& settings) { return app.routes.getPageRoute(settings); });
        // It has no parent, so the destructor deletes it itself.
        home = new HomePage(bloc, tabs, *app.preferences, nullptr);
        frame.navigator()->setHome(home);
        // Every state change of the bloc rebuilds the frame.
        QObject::connect(&bloc, &BlocBase::stateChanged, &frame, &AppFrame::rebuild);
        frame.rebuild();
        frame.resize(1000, 720);
        frame.show();
        // A window that never becomes exposed only prints a warning, and the benchmark still runs.
        if (!waitFor([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); })) {
            qWarning("window not exposed");
        }
        settle();
    }
    ~Running() {
        // The page was given the registry's bloc, so it is deleted before the registry closes.
        delete home;
        registry.closeAll();
    }
    // Posted events are sent first, then the DeferredDelete events of objects released with
    // deleteLater, then everything else. This way shells replaced by a rebuild are destroyed
    // before the next timing or memory reading.
    static void settle() {
        QApplication::sendPostedEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Flips the style the way the settings switch does and waits for the new
    // shell to be painted.
    void switchStyle() {
        AppUtils& preferences = *app.preferences;
        // It reads the current style and flips it, so consecutive calls alternate between the two
        // styles.
        const bool bottom = !preferences.getUseBottomNavigationBar();
        preferences.setUseBottomNavigationBar(bottom);
        preferences.hotReload();
        frame.update();  // the tap that asked for it draws a frame
        // The return value is ignored: a wait that gives up still ends the switch, and its time is
        // counted.
        waitFor(
            [&] { return home->shell() && home->shell()->usesBottomNavigationBar() == bottom; });
        settle();
        // repaint() paints synchronously, so the measured time includes drawing the new shell.
        frame.repaint();
    }

    void tapTab(int index) {
        // Only a DefaultTabBar shell is clicked, at the centre of the item's rect.
        if (auto* shell = qobject_cast<DefaultTabBar*>(home->shell())) {
            BottomNavigationBar* bar = shell->navigationBar();
            click(bar, bar->itemRect(index).center());
        }
        waitFor([&] { return home->shell()->shownIndex() == index; });
        frame.repaint();
    }

    // Declaration order is initialisation order: app comes first because frame is built from
    // app.preferences. Destruction runs in reverse, so frame goes before registry, tabs and app.
    ScreenBench app;
    HomeTabs tabs;
    BlocRegistry registry;
    AppFrame frame{*app.preferences};
    HomePage* home = nullptr;
};

// Press and release are delivered synchronously with sendEvent. The release carries Qt::NoButton
// as the buttons still held, as a real click would.
void click(QWidget* widget, QPoint at) {
    const QPointF local(at), global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Returns resident set size in kB from the VmRSS line. For example, "VmRSS:   123456 kB" after
// mid(6) and trimmed is "123456 kB", whose first field is 123456. Returns -1 when the file can't
// be opened or has no such line.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

constexpr int kSwitches = 50;

void BM_NavigationStyleSwitch(benchmark::State& state) {
    Running app;
    for (auto _ : state) {
        std::vector<double> ms;
        for (int i = 0; i < kSwitches; ++i) {
            QElapsedTimer timer;
            timer.start();
            app.switchStyle();
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Manual time is in seconds, so a median of 12.5 ms is reported as 0.0125. With
        // Iterations(1) the loop body runs once.
        state.SetIterationTime(median(ms) / 1e3);
        state.counters["median_ms"] = median(ms);
        state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    }
}
BENCHMARK(BM_NavigationStyleSwitch)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TabSwitch(benchmark::State& state) {
    Running app;
    for (auto _ : state) {
        std::vector<double> ms;
        for (int i = 0; i < kSwitches; ++i) {
            QElapsedTimer timer;
            timer.start();
            // Indices cycle 1, 2, 3, 1, and so on; for example i = 4 gives 2. Two taps in a row
            // never ask for the same tab.
            app.tapTab((i % 3) + 1);  // my cards, expenses, settings in turn
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        state.SetIterationTime(median(ms) / 1e3);
        state.counters["median_ms"] = median(ms);
        state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    }
}
BENCHMARK(BM_TabSwitch)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MemoryAcrossStyleSwitches(benchmark::State& state) {
    Running app;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) app.switchStyle();
        const long after10 = residentKb();
        for (int i = 10; i < 200; ++i) app.switchStyle();
        const long after200 = residentKb();
        state.counters["rss_after_10_kb"] = double(after10);
        state.counters["rss_after_200_kb"] = double(after200);
        // For example, 40,000 kB after 10 switches and 42,000 kB after 200 gives 5%.
        state.counters["growth_pct"] = 100.0 * double(after200 - after10) / double(after10);
        state.counters["shells_made"] = app.home->shellCount();
        // Counted after settle() has run deferred deletions, so set against shells_made this shows
        // how many replaced shells remain.
        state.counters["shells_alive"] = double(app.home->findChildren<HomeShell*>().size());
    }
}
BENCHMARK(BM_MemoryAcrossStyleSwitches)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quendra::bench::runWidgetBenchmarks(argc, argv);
}
