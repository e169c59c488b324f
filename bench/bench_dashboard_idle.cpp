// The sales dashboard left alone: how much of a core the settled page takes while its ambient
// motion runs (the pulsing dots of the headline cards and of the header's "Live" badge, the
// print-on-demand header's glow and live dot, the rings of undelivered orders, the drifting
// backdrop), and how often the process's threads wake up. Not a Google Benchmark loop: the page
// loads its figures from the sample service (in-process, on a thread of its own), settles, then runs
// for a fixed time and the process reports its own CPU time (all threads) and context switches from
// getrusage().
//
//   build/bench/bench_dashboard_idle [seconds=10] [width=920] [height=800] [scroll=0]
//
// The page is the detail column of a 1280-wide main window by default; `scroll` (points) scrolls it
// down first (the print-on-demand section). Runs on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise; QUILLMOOR_NO_ANIMATIONS=1 measures the page with animations off;
// QUILLMOOR_COUNT_PAINTS=1 also lists how often each kind of widget painted, and how much area.

#include "IdleScreenBench.h"
#include "SampleService.h"
#include "api/PrintondemandAPIService.h"
#include "api/ServiceConfig.h"
#include "dashboard/SalesDashboardView.h"
#include "platform/Clock.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace quillmoor;

namespace {

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Paint events per widget class while it is installed (the counting costs a little CPU itself).
class PaintCounter final : public QObject {
public:
    struct Count {
        int events = 0;
        qint64 pixels = 0;
    };
    QMap<QByteArray, Count> counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Count& c = counts[watched->metaObject()->className()];
            ++c.events;
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            c.pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::preferOffscreenPlatform();
    QApplication app(argc, argv);
    const auto [seconds, width, height] = bench::setUpIdleRun(app, argc, argv, 920, 800);
    const int scroll = argc > 4 ? std::atoi(argv[4]) : 0;

    // The sample service on a thread of its own.
    QThread serviceThread;
    auto* service = new sample::SampleService(sample::SampleService::Options{});
    service->moveToThread(&serviceThread);
    serviceThread.start();
    quint16 port = 0;
    QMetaObject::invokeMethod(service, [&] { port = service->listen(0); }, Qt::BlockingQueuedConnection);
    if (port == 0) {
        std::fprintf(stderr, "the sample service could not listen on 127.0.0.1\n");
        return 1;
    }
    const ServiceConfig config{QUrl(service->siteRoot()), service->options().proxyKey};
    PrintondemandAPIService pod(config);
    auto* vm = new SalesDashboardViewModel(config, &pod);
    {
        dashboard::SalesDashboardView page(vm, Clock::system());
        page.resize(width, height);
        page.show();

        // Loads, count-ups and entrances first: the settled page is what is measured.
        QElapsedTimer loading;
        loading.start();
        while ((vm->isLoading() || vm->podIsLoading() || page.loadingOverlay()) && loading.elapsed() < 15000)
            wait(50);
        wait(4000);
        if (scroll > 0) {
            page.scrollArea()->verticalScrollBar()->setValue(scroll);
            wait(3000);
        }

        PaintCounter paints;
        const bool countPaints = qEnvironmentVariableIntValue("QUILLMOOR_COUNT_PAINTS") == 1;
        if (countPaints)
            app.installEventFilter(&paints);
        const bench::ProcessUsage before = bench::processUsage();
        QElapsedTimer wall;
        wall.start();
        wait(int(seconds * 1000));
        const bench::ProcessUsage after = bench::processUsage();
        app.removeEventFilter(&paints);
        for (auto it = paints.counts.cbegin(); it != paints.counts.cend(); ++it)
            std::printf("  %-40s %6d paints, %10lld pixels\n", it.key().constData(), it->events, it->pixels);
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        std::printf("sales dashboard %dx%d (scrolled %d), %.1f s: %.2f %% of a core, %.0f context switches a second\n",
                    width, height, scroll, elapsed, 100.0 * (after.cpuSeconds - before.cpuSeconds) / elapsed,
                    double(after.switches - before.switches) / elapsed);
    }
    QMetaObject::invokeMethod(service, [service] { delete service; }, Qt::BlockingQueuedConnection);
    serviceThread.quit();
    serviceThread.wait();
    return 0;
}
