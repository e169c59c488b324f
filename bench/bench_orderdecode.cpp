// The order list of a large shop: replies of 10,000, 50,000 and 100,000 orders (about 1 KB an order,
// 1–3 items each; the argument of every benchmark) turned into the order list view model's rows,
// beside simdjson's bare DOM parse of the same bytes.
//
//   BM_SimdjsonDomParse   simdjson's DOM parse alone, on the background worker with the parser it
//                         keeps between replies (the floor)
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
// The benchmarks that build a list before each timed step run a fixed number of iterations: their
// untimed set-up is a hundred times the timed part, and left to the library they would run for
// minutes. The ratio counter is each figure over the bare parse of the same reply measured in the
// same run. The log lines go to /dev/null while the benchmarks run; the report goes to the original
// standard output.
//
// Build with -DQUILLMOOR_BUILD_BENCH=ON; run build/bench/bench_orderdecode (add
// --benchmark_filter=/10000 for the 10,000-order reply alone).

#include "CoreBench.h"
#include "SampleJson.h"
#include "SampleOrders.h"
#include "api/OrderAPI.h"
#include "platform/BackgroundWorker.h"
#include "records/ApiOrder.h"
#include "records/Json.h"
#include "viewmodels/OrderListBuilder.h"
#include "viewmodels/OrderViewModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <map>

using namespace quillmoor;

namespace {

// The sample orders (image links as bare paths), repeated with fresh numbers until there are
// `count` of them.
QByteArray buildReply(int count) {
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const QJsonArray orders = sample::repeatOrders(sample::makeSampleOrders(now), count);
    return sample::compactJson(sample::makeOrderListReply(orders));
}

// The reply of `count` orders, made once.
const QByteArray& reply(int count) {
    static std::map<int, QByteArray> replies;
    auto it = replies.find(count);
    if (it == replies.end()) {
        it = replies.emplace(count, buildReply(count)).first;
        // As the network layer hands it over: with room past its end for the parser.
        QByteArray& body = it->second;
        body.reserve(body.size() + kJsonReadPastEnd);
    }
    return it->second;
}

int orderCount(const benchmark::State& state) { return int(state.range(0)); }
const QByteArray& reply(const benchmark::State& state) { return reply(orderCount(state)); }

std::map<int, double> g_parseSeconds;  // per iteration, by order count, from BM_SimdjsonDomParse

void finish(benchmark::State& state) {
    const QByteArray& body = reply(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    state.counters["MB"] = double(body.size()) / 1e6;
    // Left out when the bare parse of this reply did not run.
    if (const double parse = g_parseSeconds[orderCount(state)]; parse > 0)
        state.counters["per_parse"] = benchmark::Counter(parse * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

using bench::onWorker;

const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

BuiltOrderList buildOnWorker(const benchmark::State& state) {
    BuiltOrderList built;
    const QByteArray& body = reply(state);
    onWorker([&] { built = OrderListBuilder(kNow).build(body); });
    return built;
}

// Lets the main thread hand what it filed to the worker, and waits until the worker has destroyed it.
void settleDisposal() { bench::settle(1); }

// Every benchmark at 10,000, 50,000 and 100,000 orders, in milliseconds of real time.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
// The steady state of replies in quick succession: the first reply of a size maps the parser's and
// the tables' memory, which the next ones reuse (a warm-up the paused benchmarks cannot afford).
void warmSizes(benchmark::internal::Benchmark* b) {
    sizes(b);
    b->MinWarmUpTime(0.5);
}
constexpr int kPausedIterations = 10;

void BM_SimdjsonDomParse(benchmark::State& state) {
    const QByteArray& body = reply(state);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        onWorker([&] { benchmark::DoNotOptimize(JsonDocument(body).root()); });
    g_parseSeconds[orderCount(state)] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    state.counters["MB"] = double(body.size()) / 1e6;
}
BENCHMARK(BM_SimdjsonDomParse)->Apply(warmSizes);

void BM_DecodeWireRecords(benchmark::State& state) {
    for (auto _ : state) {
        OrderListResponse r = orderDecoder().decode<OrderListResponse>(reply(state));
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        r = {};
        state.ResumeTiming();
    }
    finish(state);
}
BENCHMARK(BM_DecodeWireRecords)->Apply(warmSizes);

void BM_BuildOrders(benchmark::State& state) {
    OrderViewModel vm;
    vm.applyOrderList(buildOnWorker(state));
    for (auto _ : state) {
        state.PauseTiming();
        BuiltOrderList built = buildOnWorker(state);
        settleDisposal();
        state.ResumeTiming();
        vm.applyOrderList(std::move(built));
        benchmark::DoNotOptimize(vm.orderCount());
    }
    finish(state);
}
BENCHMARK(BM_BuildOrders)->Apply(sizes)->Iterations(kPausedIterations);

void BM_DecodeAndBuild(benchmark::State& state) {
    OrderViewModel vm;
    vm.applyOrderList(buildOnWorker(state));
    settleDisposal();
    for (auto _ : state) {
        vm.applyOrderList(buildOnWorker(state));
        benchmark::DoNotOptimize(vm.orderCount());
        settleDisposal();
    }
    finish(state);
}
BENCHMARK(BM_DecodeAndBuild)->Apply(warmSizes);

void BM_FreeOrders(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuiltOrderList built = buildOnWorker(state);
        state.ResumeTiming();
        built = {};
        settleDisposal();
    }
    finish(state);
}
BENCHMARK(BM_FreeOrders)->Apply(sizes)->Iterations(kPausedIterations);

void BM_MakeAllOrders(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuiltOrderList built = buildOnWorker(state);
        state.ResumeTiming();
        benchmark::DoNotOptimize(built.rows->all().size());
        state.PauseTiming();
        built = {};
        settleDisposal();
        state.ResumeTiming();
    }
    finish(state);
}
BENCHMARK(BM_MakeAllOrders)->Apply(sizes)->Iterations(kPausedIterations);


}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The conversion logs one line per order: those go to /dev/null, the report to standard output.
    bench::QuietConsole console;
    return console.runBenchmarks();
}
