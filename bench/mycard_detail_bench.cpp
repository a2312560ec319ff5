// The my-card detail screen with the largest sample month: (a) from
// MyCardDetailStateDataLoaded to painted content, (b) turning to the next page
// until painted. With --hold=detail|approvals|benefits it shows that screen
// until killed (or for --seconds=N), for the idle-CPU and memory script
// (bench/mycard_detail_idle.sh) and for screenshots.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "api_manager.h"
#include "app_utils.h"
#include "box_store.h"
#include "firebase_options.h"
#include "my_card_approval_list_page.h"
#include "my_card_benefit_detail_list_page.h"
#include "my_card_bloc.h"
#include "my_card_detail_bloc.h"
#include "my_card_detail_page.h"
#include "my_card_list_bloc.h"
#include "my_card_page_view.h"
#include "navigator.h"
#include "screen_bench_support.h"
#include "theme.h"

namespace {

using namespace quendra;

QString dataDir() {
    return QStringLiteral(QUENDRA_SAMPLE_BACKEND_DIR "/data");
}

// A detail controller whose states the benchmark sets directly.
class ScriptedDetailBloc : public MyCardDetailBloc {
public:
    // Passes the given state to emitState, so each benchmark step picks the page's state itself
    // instead of waiting for a real controller to reach it.
    void show(StatePtr state) { emitState(std::move(state)); }
};

// Serves one card picture over http, so the header shows a loaded picture.
class PictureServer : public QTcpServer {
public:
    // Takes the first PNG under the sample card-images directory. If none opens, png_ stays empty
    // and each answer carries Content-Length 0. Listening on port 0 picks a free local port, which
    // url() reads back.
    PictureServer() {
        QFile file(QDir(dataDir() + QStringLiteral("/card-images"))
                       .entryInfoList({"*.png"})
                       .value(0)
                       .filePath());
        if (file.open(QIODevice::ReadOnly)) png_ = file.readAll();
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // Each read gets the same fixed HTTP/1.0 answer whatever was asked: the request
                // bytes are drained and discarded, the picture is written, and the connection is
                // closed.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                  QByteArray::number(png_.size()) + "\r\n\r\n" + png_);
                    socket->disconnectFromHost();
                });
                // The socket deletes itself once disconnected, so connections do not pile up
                // during a long --hold run.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/card.png").arg(serverPort()); }

private:
    QByteArray png_;
};

// The sample card and month with the most approvals and groups.
MyCardPtr largestSampleMonth(const QString& pictureUrl) {
    // The score of a month is approvals plus stages over every performance, plus approvals plus
    // details over every benefit group. Because the comparison is strict, a tie keeps the earlier
    // card and month.
    MyCardPtr best;
    std::size_t bestSize = 0;
    for (const QString& id : APIManager::myCardIds()) {
        QFile file(dataDir() + QStringLiteral("/my-cards/") + id + QStringLiteral(".json"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no sample document " + id.toStdString());
        const QByteArray bytes = file.readAll();
        // A fresh card is built and filled for every month index k, because year and month are set
        // on the card and the kept best must keep its own month. The loop can only end after
        // updateDetailInfo, since the number of month keys is known only then.
        for (int k = 0;; ++k) {
            auto card = MyCardModel::convenient(id);
            card->updateDetailInfo(SharedJson::parse(bytes.constBegin(), bytes.constEnd()));
            if (k >= card->yearMonthKeys.size()) break;
            const auto [year, month] =
                MyCardModel::getYearMonthFromYYYYMMKey(card->yearMonthKeys[k]);
            card->year = QString::number(year);
            card->month = QString::number(month);
            std::size_t size = 0;
            for (const auto& perf : card->getMonthlyPerformanceModel()->performances)
                size += perf->approvals.size() + perf->stages.size();
            for (const auto& group : card->getMonthlyBenefitModel()->benefits)
                size += group->approvals.size() + group->details.size();
            if (size > bestSize) {
                bestSize = size;
                best = card;
            }
        }
    }
    // The kept card is marked loaded and given a fixed name, company and the local picture URL, so
    // the header draws as for a fetched card.
    best->isDetailInfoLoaded = true;
    best->cardName = QStringLiteral("KB국민 My WE:SH 카드");
    best->card.qdCardCompany = QStringLiteral("국민카드");
    best->card.cardImageUrl = pictureUrl;
    std::printf("largest sample month: %s %s년 %s월\n", qPrintable(best->cardId),
                qPrintable(best->year), qPrintable(best->month));
    return best;
}

// The detail screen in a window, as the application shows it.
struct Screen {
    // The navigator is registered in AppUtils::navigatorState() before the page is created and
    // pushed. The final settle lets the shown window lay out before any benchmark runs.
    Screen() {
        card = largestSampleMonth(pictures.url());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        AppUtils::navigatorState() = navigator;
        navigator->setHome(new QWidget);
        // Only the detail controller is scripted; the list, approval and benefit controllers are
        // real ones that the page receives alongside it.
        page = new MyCardDetailPage({detail, myCards, approvals, benefits}, app.screens(), card);
        navigator->push(PageRoute{std::nullopt, [this] { return page; }});
        window.resize(480, 900);
        window.show();
        settle();
    }
    void settle() {
        // Three rounds, so work queued while one round is handled (layouts, selections) is
        // delivered by the next.
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }
    // Handles what is pending (layouts, deletions), as the event loop would, and paints now.
    void paint() {
        QApplication::sendPostedEvents();
        // Deletions are sent separately because a plain sendPostedEvents call does not deliver
        // DeferredDelete events.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // repaint paints at once, unlike update, so the time spent painting falls inside the
        // measurement.
        window.repaint();
    }
    MyCardPageView* pagesToTurn() const {
        // Performance pages are preferred when there are at least two; otherwise the benefit pages
        // are turned.
        return page->performancePages()->count() > 1 ? page->performancePages()
                                                     : page->benefitPages();
    }

    PictureServer pictures;
    bench::ScreenBench app;
    MyCardPtr card;
    ScriptedDetailBloc detail;
    MyCardBloc myCards{nullptr};
    MyCardApprovalListBloc approvals;
    MyCardBenefitDetailListBloc benefits;
    QWidget window;
    Navigator* navigator;
    MyCardDetailPage* page;
};

// Kept to the end of the process: its widgets must not outlive the application.
Screen& screen() {
    // Created on first use, so it is built inside a benchmark or hold, after the QApplication in
    // main exists.
    static Screen* instance = new Screen;
    return *instance;
}

using Clock = std::chrono::steady_clock;

void BM_DataLoadedToPaintedContent(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        // The Initialized state is painted and settled first, so the timed DataLoaded step starts
        // from a page without content.
        s.detail.show(std::make_shared<MyCardDetailStateInitialized>());
        s.paint();
        s.settle();
        const auto start = Clock::now();
        s.detail.show(std::make_shared<MyCardDetailStateDataLoaded>());
        s.paint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Checked once after the loop, so a page that never reached its content fails the run instead
    // of reporting a fast time.
    if (s.page->body() != MyCardDetailPage::Body::Content) state.SkipWithError("no content shown");
}
BENCHMARK(BM_DataLoadedToPaintedContent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_TurnToNextPageUntilPainted(benchmark::State& state) {
    Screen& s = screen();
    int pageCount = 0;
    for (auto _ : state) {
        // Fresh content each time, so the next page has not been built yet.
        state.PauseTiming();
        // Both states are sent back to back without painting in between. pageCount keeps the count
        // of the view about to be turned and is reported as a counter.
        s.detail.show(std::make_shared<MyCardDetailStateInitialized>());
        s.detail.show(std::make_shared<MyCardDetailStateDataLoaded>());
        s.paint();
        MyCardPageView* pages = s.pagesToTurn();
        pageCount = pages->count();
        state.ResumeTiming();
        const auto start = Clock::now();
        // Index 1 is the page after the first one shown, which the fresh content has not built
        // yet.
        pages->turnTo(1);
        // The selection the turn sends is handled, then the new page painted.
        s.settle();
        s.paint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["pages"] = pageCount;
}
BENCHMARK(BM_TurnToNextPageUntilPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Shows a screen until killed or for the given seconds.
int hold(const QString& which, int seconds) {
    Screen& s = screen();
    // The Initialized step is skipped here, since the screen is shown only once.
    s.detail.show(std::make_shared<MyCardDetailStateDataLoaded>());
    s.settle();
    if (which == QLatin1String("approvals")) {
        // The approvals screen is opened from the last performance page.
        s.page->performancePages()->turnTo(s.page->performancePages()->count() - 1);
        s.page->openApprovalList();
    } else if (which == QLatin1String("benefits")) {
        s.page->openBenefitDetailList(0);
    }
    // With seconds at 0 (no --seconds given), no quit timer is set and the screen stays until
    // killed.
    if (seconds > 0) QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    // ready is printed and flushed after half a second, so a script watching stdout knows the
    // screen is up.
    QTimer::singleShot(500, qApp, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // --hold is looked for before benchmark::Initialize, so hold runs never reach the benchmark
    // library. --seconds is found anywhere among the arguments, and mid(10) drops its prefix.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--hold="))) {
            int seconds = 0;
            for (int j = 1; j < argc; ++j) {
                const QString other = QString::fromLocal8Bit(argv[j]);
                if (other.startsWith(QLatin1String("--seconds="))) seconds = other.mid(10).toInt();
            }
            // mid(7) drops "--hold=". A value other than approvals or benefits leaves the detail
            // screen shown.
            return hold(arg.mid(7), seconds);
        }
    }
    benchmark::Initialize(&argc, argv);
    // Any argument the benchmark library did not take ends the process with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
