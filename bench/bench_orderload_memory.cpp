// Memory of a signed-in session against a large shop: the sample service runs as its own process
// with 10,000 portrait orders, and this process does what the signed-in app does with them, ten
// times over: the order poller polls, the order list fetches its orders and the sales dashboard
// loads. After each round the process reports its own resident memory (VmRSS), so growth from poll
// to poll shows. Not a Google Benchmark loop.
//
//   build/bench/bench_orderload_memory [rounds=10] [orders=10000]
//
// The service program is build/tools/sample-service/quillmoor-sample-service (QUILLMOOR_SAMPLE_SERVICE
// overrides the path).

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
#include <QSemaphore>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

using namespace quillmoor;

namespace {

double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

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

// Lets the worker finish what the main thread handed it, and what that work queued in turn (the
// release of the freed memory).
void settle() {
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::processEvents();
        QSemaphore done;
        background::post([&] { done.release(); });
        done.acquire();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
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
    std::fflush(stdout);
    const int reportFd = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    FILE* report = fdopen(reportFd, "w");

    OrderViewModel::Services services;
    services.config = config;
    OrderViewModel list(services);
    SalesDashboardViewModel dashboard(config);
    PollerServices pollerServices;
    pollerServices.config = config;
    OrderPollingService poller(pollerServices);
    int polls = 0;
    QObject::connect(&poller, &OrderPollingService::pollFinished, [&] { ++polls; });

    std::fprintf(report, "%d orders; resident memory before the first round: %.1f MB\n", orders, residentMegabytes());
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
        // Between polls the app idles (30 s): the worker gives the freed memory back meanwhile.
        QEventLoop idle;
        QTimer::singleShot(1500, &idle, &QEventLoop::quit);
        idle.exec();
        const double rss = residentMegabytes();
        peak = std::max(peak, rss);
        std::fprintf(report, "round %2d: %s, %lld orders listed, resident memory %.1f MB\n", round,
                     done ? "done" : "TIMED OUT", qlonglong(list.orderCount()), rss);
        std::fflush(report);
    }
    std::fprintf(report, "peak %.1f MB after %d rounds\n", peak, rounds);
    poller.stop();
    service.terminate();
    service.waitForFinished(5000);
    std::fclose(report);
    return 0;
}
