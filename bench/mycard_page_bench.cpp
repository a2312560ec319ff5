// My-cards tab: from MyCardStateLoaded to the four sample cards painted, first
// with their loading rows and then with their amounts (the sample documents
// read into the cards, without network), also without the time spent reading
// the documents into the cards. Medians of 50 month loads. The card faces come
// from a sample back-end started next to the benchmark (from memory after the
// first load, as in a running application).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <map>
#include <vector>

#include "api_manager.h"
#include "app_utils.h"
#include "bench_support.h"
#include "box_store.h"
#include "card_image.h"
#include "firebase_options.h"
#include "my_card_list_item.h"
#include "my_card_page.h"
#include "my_card_repository.h"
#include "navigator.h"
#include "screen_bench_support.h"
#include "support/sample_backend_process.h"
#include "theme.h"

namespace {

using namespace quendra;
using namespace quendra::bench;

// The built-in list; each card's document read from the sample data at once.
class DocumentRepository : public MyCardRepository {
public:
    // Card faces come from imageOrigin, through api.
    DocumentRepository(APIManager& api, const QString& imageOrigin) : MyCardRepository(api) {
        api.setMyCardDataUrl(imageOrigin + QStringLiteral("/my-cards"));
        const QString dir = QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data/my-cards/");
        for (const QString& id : APIManager::myCardIds()) {
            QFile file(dir + id + QStringLiteral(".json"));
            if (!file.open(QIODevice::ReadOnly)) qFatal("missing sample document");
            const QByteArray bytes = file.readAll();
            documents_[id] = SharedJson::parse(bytes.constBegin(), bytes.constEnd());
        }
    }
    QFuture<MyCardPtr> getMyCardDetail(MyCardPtr card) override {
        QElapsedTimer timer;
        timer.start();
        card->updateDetailInfo(documents_.at(card->card.qdCardId));
        readingMs += timer.nsecsElapsed() / 1e6;
        return QtFuture::makeReadyFuture(card);
    }
    // Time spent reading documents into cards since the last reset.
    double readingMs = 0;

private:
    std::map<QString, SharedJson> documents_;
};

constexpr int kLoads = 50;

void BM_MyCardTabLoadedToFourCards(benchmark::State& state) {
    ScreenBench app;
    std::unique_ptr<quendra::testing::SampleBackendProcess> backend;
    try {
        backend = std::make_unique<quendra::testing::SampleBackendProcess>();
    } catch (const std::exception&) {
        qWarning("no sample back-end: card faces show their failure look");
    }
    const QString origin = backend ? backend->origin() : QString();
    APIManager api(DeploymentSettings::current(), app.cache);
    const auto repository = std::make_shared<DocumentRepository>(api, origin);
    MyCardBloc bloc(repository);
    // Connected before the page: it runs first on every state.
    QElapsedTimer timer;
    bool loaded = false;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] {
        if (dynamic_cast<const MyCardStateLoaded*>(bloc.state().get())) {
            loaded = true;
            timer.start();
        }
    });
    Navigator navigator;
    AppUtils::navigatorState() = &navigator;
    auto* page = new MyCardPage(bloc, app.screens());
    navigator.setHome(page);
    // Connected after the page: the page has built its items when it runs;
    // painting here shows them before any queued detail request is handled.
    double builtMs = 0, paintedMs = 0;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] {
        if (!dynamic_cast<const MyCardStateLoaded*>(bloc.state().get())) return;
        builtMs = timer.nsecsElapsed() / 1e6;
        navigator.repaint();
        paintedMs = timer.nsecsElapsed() / 1e6;
    });
    navigator.resize(1000, 1400);
    navigator.show();
    if (!waitFor([&] { return navigator.windowHandle() && navigator.windowHandle()->isExposed(); }))
        qWarning("window not exposed");

    const auto fourCards = [&] { return page->builtItems().size() >= 4; };
    const auto fourLoaded = [&] {
        if (!fourCards()) return false;
        for (int i = 0; i < 4; ++i)
            if (!page->builtItems()[i]->card()->isDetailInfoLoaded) return false;
        return true;
    };
    // A first load fetches the card faces; the measured ones find them in memory.
    bloc.add<MyCardEventMonthChanged>(QStringLiteral("2022"), QStringLiteral("9"));
    waitFor(fourLoaded);
    waitFor([&] {
        for (const CardImageWidget* picture : page->findChildren<CardImageWidget*>())
            if (picture->phase() == CardImageWidget::Phase::Loading) return false;
        return true;
    });
    for (auto _ : state) {
        std::vector<double> built, painted, amounts, drawing;
        for (int i = 0; i < kLoads; ++i) {
            loaded = false;
            repository->readingMs = 0;
            bloc.add<MyCardEventMonthChanged>(QStringLiteral("2022"), QStringLiteral("9"));
            // The page draws each state as it is delivered: once the list is
            // loaded, its items are built.
            if (!waitFor([&] { return loaded; }) || !fourCards()) qFatal("four cards expected");
            built.push_back(builtMs);
            painted.push_back(paintedMs);
            if (!waitFor(fourLoaded)) qFatal("details not loaded");
            QApplication::sendPostedEvents();
            navigator.repaint();
            amounts.push_back(timer.nsecsElapsed() / 1e6);
            drawing.push_back(amounts.back() - repository->readingMs);
        }
        state.SetIterationTime(median(amounts) / 1e3);
        state.counters["cards_built_median_ms"] = median(built);
        state.counters["cards_painted_median_ms"] = median(painted);
        state.counters["amounts_painted_median_ms"] = median(amounts);
        state.counters["amounts_without_reading_median_ms"] = median(drawing);
        state.counters["amounts_painted_max_ms"] =
            *std::max_element(amounts.begin(), amounts.end());
    }
    AppUtils::navigatorState() = nullptr;
    backend.reset();
}
BENCHMARK(BM_MyCardTabLoadedToFourCards)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quendra::bench::runWidgetBenchmarks(argc, argv);
}
