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
#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "platform/BackgroundWorker.h"
#include "platform/Clock.h"
#include "polling/OrderPollingService.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <ostream>

using namespace quillmoor;

namespace {

// A memory figure of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMegabytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = field + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double residentMegabytes() { return statusMegabytes("VmRSS"); }

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

using bench::settle;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int orders = argc > 2 ? std::atoi(argv[2]) : 10000;

    QString program = qEnvironmentVariable("QUILLMOOR_SAMPLE_SERVICE");
    if (program.isEmpty())
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/sample-service/quillmoor-sample-service");
    QProcess service;
    service.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--proxy-key"),
                            ServiceConfig::defaultProxyKey(), QStringLiteral("--orders"), QString::number(orders)});
    if (!service.waitForStarted()) {
        std::fprintf(stderr, "Could not start %s\n", qPrintable(program));
        return 1;
    }
    QString siteRoot;
    static const QRegularExpression listening(QStringLiteral("Listening on (http://127\\.0\\.0\\.1:\\d+)"));
    while (siteRoot.isEmpty() && service.waitForReadyRead(30000))
        if (const auto match = listening.match(QString::fromUtf8(service.readAllStandardOutput())); match.hasMatch())
            siteRoot = match.captured(1);
    if (siteRoot.isEmpty()) {
        std::fprintf(stderr, "The sample service did not start\n");
        return 1;
    }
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
