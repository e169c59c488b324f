// Memory of a signed-in session against a large shop: the sample service runs as its own process
// with 10,000 portrait orders, and this process does what the signed-in app does with them, twenty
// times over: the order poller polls, the order list fetches its orders and the sales dashboard
// loads. After each round (and the idle seconds in which the worker gives freed memory back) the
// process reports its own resident memory (VmRSS), so growth from poll to poll shows; at the end,
// the highest it reached at any moment (VmHWM). Not a Google Benchmark loop.
//
//   build/bench/bench_orderload_memory [rounds=20] [orders=10000]
//
// The service program is build/tools/sample-service/quillmoor-sample-service (QUILLMOOR_SAMPLE_SERVICE
// overrides the path).

#include "CoreBench.h"
#include "MemoryBench.h"
#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "platform/BackgroundWorker.h"
#include "platform/Clock.h"
#include "polling/OrderPollingService.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <ostream>

using namespace quillmoor;

namespace {

double residentMegabytes() { return bench::statusMegabytes("VmRSS"); }

using bench::settle;
using bench::statusMegabytes;
using bench::waitUntil;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int orders = argc > 2 ? std::atoi(argv[2]) : 10000;

    QProcess service;
    const QString siteRoot = bench::startSampleService(service, {QStringLiteral("--orders"), QString::number(orders)});
    if (siteRoot.isEmpty())
        return 1;
    const ServiceConfig config{QUrl(siteRoot), ServiceConfig::defaultProxyKey()};
    ServiceConfig::setShared(config);

    // The per-order console lines go to /dev/null; the report to the real standard output.
    bench::QuietConsole console;
    std::ostream& report = console.report();
    report << std::fixed << std::setprecision(1);

    OrderViewModel::Services services;
    services.config = config;
    OrderViewModel list(services);
    SalesDashboardViewModel dashboard(config);
    PollerServices pollerServices;
    pollerServices.config = config;
    OrderPollingService poller(pollerServices);
    int polls = 0;
    QObject::connect(&poller, &OrderPollingService::pollFinished, [&] { ++polls; });

    report << orders << " orders; resident memory before the first round: " << residentMegabytes() << " MB\n";
    double peak = 0;
    for (int round = 1; round <= rounds; ++round) {
        const int pollsBefore = polls;
        if (round == 1)
            poller.start();  // the first poll goes out at once
        else
            poller.tick();
        list.fetchOrders();
        dashboard.loadDashboard();
        const bool done = waitUntil([&] {
            return polls > pollsBefore && !list.viewState().isLoading() && !dashboard.isLoading();
        });
        settle();
        // Between polls the app idles (30 s): the worker gives the freed memory back meanwhile, once a
        // second has passed without disposals. 3 s leaves room for the last disposals and the release
        // itself (1.5 s sometimes read a round before its release had run).
        QEventLoop idle;
        QTimer::singleShot(3000, &idle, &QEventLoop::quit);
        idle.exec();
        const double rss = residentMegabytes();
        peak = std::max(peak, rss);
        report << "round " << std::setw(2) << round << ": " << (done ? "done" : "TIMED OUT") << ", "
               << list.orderCount() << " orders listed, resident memory " << rss << " MB\n";
    }
    report << "peak " << peak << " MB after " << rounds << " rounds (highest at any moment: "
           << statusMegabytes("VmHWM") << " MB)\n";
    poller.stop();
    service.terminate();
    service.waitForFinished(5000);
    return 0;
}
