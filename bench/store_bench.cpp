// Box store: opening a box and looking a key up, with 10 and 100,000 entries.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "box_store.h"

namespace {

using quendra::BoxStore;

// A directory holding a "cache" box with n entries shaped like cached responses.
QString boxDirWith(int n) {
    // Each entry count gets its own directory, built on first use and kept for the process's life.
    // Both benchmarks with the same argument therefore share it, and only the first run pays for
    // filling it.
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    auto& dir = dirs[n];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        // Closing first drops whatever a benchmark left open before the store is pointed at the
        // new directory; closing after the flush leaves the next `openBox` starting from a closed
        // store.
        BoxStore::instance().closeAll();
        BoxStore::instance().init(dir->path());
        quendra::Box* box = BoxStore::instance().openBox("cache", true).result();
        const QString body = QString(600, QChar('x'));
        for (int i = 0; i < n; ++i) {
            // Keys are i padded with zeros to 64 digits, and `BM_Lookup` builds them the same way,
            // so each looked-up key exists.
            box->put(QStringLiteral("%1").arg(i, 64, 10, QChar('0')),
                     QStringLiteral("{\"i\":%1,\"body\":\"%2\",\"timestamp\":1}").arg(i).arg(body));
        }
        box->flush();
        BoxStore::instance().closeAll();
    }
    return dir->path();
}

void BM_OpenBox(benchmark::State& state) {
    const QString dir = boxDirWith(int(state.range(0)));
    for (auto _ : state) {
        BoxStore::instance().init(dir);
        benchmark::DoNotOptimize(BoxStore::instance().openBox("cache", true).result());
        // Closing is outside the timing, so an iteration measures `init` plus `openBox` only.
        state.PauseTiming();
        BoxStore::instance().closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBox)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_Lookup(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString dir = boxDirWith(n);
    BoxStore::instance().init(dir);
    quendra::Box* box = BoxStore::instance().openBox("cache", true).result();
    int i = 0;
    for (auto _ : state) {
        // i steps to (i·7919+13) mod n, always within [0, n). With n = 10 the keys alternate 3, 0,
        // 3, 0; with n = 100000 they go 13, 2960, and so on. Formatting the key is part of the
        // timed work.
        const QString key = QStringLiteral("%1").arg((i = (i * 7919 + 13) % n), 64, 10, QChar('0'));
        auto value = box->get(key);
        // Fails the benchmark if a key built like `boxDirWith`'s is absent.
        if (!value) state.SkipWithError("missing entry");
        benchmark::DoNotOptimize(value);
    }
    BoxStore::instance().closeAll();
}
BENCHMARK(BM_Lookup)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
