// The order list of a large shop: a 10,000-order reply (about 10 MB, 1–3 items per order) turned
// into the order list view model's rows, beside simdjson's bare DOM parse of the same bytes.
//
//   BM_SimdjsonDomParse   the parse alone, with a reused parser (the floor)
//   BM_DecodeWireRecords  parse + strict decode into OrderListResponse (what the poller and the
//                         dashboard get, on the background worker)
//   BM_BuildOrders        the main thread's part of an order list fetch: the list built on the
//                         worker is applied (its log lines written, the previous list replaced, the
//                         summary line written); the previous list is handed to the worker
//   BM_DecodeAndBuild     the whole fetch from the reply body: the worker builds the list, the main
//                         thread applies it as above, and the worker destroys the list it replaced
//                         (all of it timed)
//   BM_FreeOrders         the worker destroying a replaced list, for the record
//   BM_MakeAllOrders      making an Order object for every row on the main thread (what orders()
//                         costs a caller that wants all of them; the screens make one when opened)
//
// The ratio counter is each figure over the bare parse measured in the same run. The log lines go to
// /dev/null while the benchmarks run; the report goes to the original standard output.
//
// Build with -DQUILLMOOR_BUILD_BENCH=ON; run build/bench/bench_orderdecode.

#include "SampleOrders.h"
#include "api/OrderAPI.h"
#include "platform/BackgroundWorker.h"
#include "records/ApiOrder.h"
#include "records/Json.h"
#include "viewmodels/OrderListBuilder.h"
#include "viewmodels/OrderViewModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

using namespace quillmoor;

namespace {

constexpr int kOrders = 10000;

// The sample orders (image links as bare paths), repeated with fresh numbers until there are
// kOrders of them.
QByteArray buildReply() {
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const QJsonArray orders = sample::repeatOrders(sample::makeSampleOrders(now), kOrders);
    QByteArray body = QJsonDocument(sample::makeOrderListReply(orders)).toJson(QJsonDocument::Compact);
    // As the network layer hands it over: with room past its end for the parser.
    body.reserve(body.size() + kJsonReadPastEnd);
    return body;
}

const QByteArray& reply() {
    static const QByteArray bytes = buildReply();
    return bytes;
}

double g_parseSeconds = 0;  // per iteration, from BM_SimdjsonDomParse

void finish(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * reply().size());
    state.counters["MB"] = double(reply().size()) / 1e6;
    state.counters["per_parse"] = benchmark::Counter(
        g_parseSeconds > 0 ? g_parseSeconds * double(state.iterations()) : 0, benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}

// Runs `work` on the background worker and waits for it.
template <typename Work>
void onWorker(Work work) {
    QSemaphore done;
    quillmoor::background::post([&] {
        work();
        done.release();
    });
    done.acquire();
}

const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

BuiltOrderList buildOnWorker() {
    BuiltOrderList built;
    onWorker([&] { built = OrderListBuilder(kNow).build(reply()); });
    return built;
}

// Lets the main thread hand what it filed to the worker, and waits until the worker has destroyed it.
void settleDisposal() {
    QCoreApplication::processEvents();
    onWorker([] {});
}

void BM_SimdjsonDomParse(benchmark::State& state) {
    const simdjson::padded_string padded(reply().constData(), size_t(reply().size()));
    simdjson::dom::parser parser;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    g_parseSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * reply().size());
    state.counters["MB"] = double(reply().size()) / 1e6;
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeWireRecords(benchmark::State& state) {
    for (auto _ : state) {
        OrderListResponse r = orderDecoder().decode<OrderListResponse>(reply());
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        r = {};
        state.ResumeTiming();
    }
    finish(state);
}
BENCHMARK(BM_DecodeWireRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildOrders(benchmark::State& state) {
    OrderViewModel vm;
    vm.applyOrderList(buildOnWorker());
    for (auto _ : state) {
        state.PauseTiming();
        BuiltOrderList built = buildOnWorker();
        settleDisposal();
        state.ResumeTiming();
        vm.applyOrderList(std::move(built));
        benchmark::DoNotOptimize(vm.orderCount());
    }
    finish(state);
}
BENCHMARK(BM_BuildOrders)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeAndBuild(benchmark::State& state) {
    OrderViewModel vm;
    vm.applyOrderList(buildOnWorker());
    settleDisposal();
    for (auto _ : state) {
        vm.applyOrderList(buildOnWorker());
        benchmark::DoNotOptimize(vm.orderCount());
        settleDisposal();
    }
    finish(state);
}
BENCHMARK(BM_DecodeAndBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FreeOrders(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuiltOrderList built = buildOnWorker();
        state.ResumeTiming();
        built = {};
        settleDisposal();
    }
    finish(state);
}
BENCHMARK(BM_FreeOrders)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MakeAllOrders(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuiltOrderList built = buildOnWorker();
        state.ResumeTiming();
        benchmark::DoNotOptimize(built.rows->all().size());
        state.PauseTiming();
        built = {};
        settleDisposal();
        state.ResumeTiming();
    }
    finish(state);
}
BENCHMARK(BM_MakeAllOrders)->Unit(benchmark::kMillisecond)->UseRealTime();


}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    reply();  // build the reply before anything is timed

    // The conversion logs one line per order: send those to /dev/null, the report to the real stdout.
    std::fflush(stdout);
    const int reportFd = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    std::ofstream report("/proc/self/fd/" + std::to_string(reportFd));
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&report);
    reporter.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
