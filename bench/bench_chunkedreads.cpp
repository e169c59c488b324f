// Reading a long list sent chunked as it is (no compression), as a proxy in front of the service sends
// it: one GET of the order list through Http::send per iteration, timed from the request to the whole
// body taken (wall time, the manual time), with the main thread's CPU time meanwhile and the body's
// size. The body must arrive whole (status 200, no error).
//
// The service is a process of its own when QUILLMOOR_BENCH_SITE_ROOT names it (its proxy key from
// QUILLMOOR_BENCH_PROXY_KEY, else the sample service's default), so that two builds of this program read
// the same answers: bench/compare_chunkedreads.sh starts one and runs two builds in turn. Unset, the
// sample service runs in this process with QUILLMOOR_BENCH_ORDERS orders (50,000 by default).
//
// Build with -DQUILLMOOR_BUILD_BENCH=ON; run build/bench/bench_chunkedreads --benchmark_repetitions=5.

#include "CoreBench.h"
#include "SampleOrders.h"
#include "SampleServiceFixture.h"
#include "api/Http.h"
#include "api/ServiceConfig.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace quillmoor;

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

ServiceConfig serviceConfig() {
    static std::unique_ptr<test::SampleServiceFixture> local;
    ServiceConfig config;
    const QByteArray root = qgetenv("QUILLMOOR_BENCH_SITE_ROOT");
    if (!root.isEmpty()) {
        config.siteRoot = QUrl(QString::fromUtf8(root));
        const QByteArray key = qgetenv("QUILLMOOR_BENCH_PROXY_KEY");
        config.proxyKey = key.isEmpty() ? sample::SampleService::Options().proxyKey : QString::fromUtf8(key);
        return config;
    }
    if (!local) {
        local = std::make_unique<test::SampleServiceFixture>();
        const int orders = qEnvironmentVariableIsSet("QUILLMOOR_BENCH_ORDERS")
                               ? qEnvironmentVariableIntValue("QUILLMOOR_BENCH_ORDERS")
                               : 50000;
        (*local)->withData([orders](sample::Data& data) { data.orders = sample::repeatOrders(data.orders, orders); });
        (*local)->setReplyForm(sample::Framing::chunkedOneWrite, false);
    }
    return local->config();
}

void BM_ChunkedOrderList(benchmark::State& state) {
    const ServiceConfig config = serviceConfig();
    const QNetworkRequest request =
        Http::request(QUrl(config.apiBaseText() + QStringLiteral("/orders")), Http::Header::ProxyKey, config);
    double cpu = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        bench::settle();
        const double cpuFrom = threadCpuSeconds();
        const auto from = std::chrono::steady_clock::now();
        const Http::Result result = QCoro::waitFor(Http::send(Http::manager(), "GET", request));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
        cpu += threadCpuSeconds() - cpuFrom;
        state.SetIterationTime(took.count());
        if (result.status != 200 || result.error != QNetworkReply::NoError || result.body.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("not read whole: status %1, %2")
                                               .arg(result.status)
                                               .arg(result.errorString)));
            break;
        }
        if (result.headers.isEmpty() || !std::any_of(result.headers.cbegin(), result.headers.cend(), [](const auto& h) {
                return h.first.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
            })) {
            state.SkipWithError("the answer was not chunked");
            break;
        }
        bytes = result.body.size();
    }
    state.counters["body_MB"] = double(bytes) / 1e6;
    state.counters["main_cpu_ms"] =
        benchmark::Counter(cpu * 1e3 / double(std::max<benchmark::IterationCount>(1, state.iterations())));
}
BENCHMARK(BM_ChunkedOrderList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::QuietConsole console;
    return console.runBenchmarks();
}
