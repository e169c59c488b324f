// The order list of a large shop: a 10,000-order reply (about 7.5 MB, 1–3 items per order) decoded
// into wire records and turned into Order objects, beside simdjson's bare DOM parse of the same bytes.
//
//   BM_SimdjsonDomParse   the parse alone (the floor)
//   BM_DecodeWireRecords  parse + strict decode into OrderListResponse (runs on a worker in the app)
//   BM_BuildOrders        wire records -> Order/OrderItem objects with their log lines (main thread)
//   BM_DecodeAndBuild     both, the whole cost of one fetch's reply
//
// The log lines of the conversion go to /dev/null while the benchmarks run; the report is printed
// on the original standard output.
//
// Build with -DQUILLMOOR_BUILD_BENCH=ON; run build/bench/bench_orderdecode.

#include "SampleOrders.h"
#include "api/OrderAPI.h"
#include "records/ApiOrder.h"
#include "viewmodels/OrderViewModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

using namespace quillmoor;

namespace {

constexpr int kOrders = 10000;

// The sample orders, repeated with fresh numbers until there are kOrders of them.
QByteArray buildReply() {
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const QJsonArray base = sample::makeSampleOrders(now, QStringLiteral("https://admin.quillmoor.example"));
    QJsonArray orders;
    for (int i = 0; i < kOrders; ++i) {
        QJsonObject order = base.at(i % base.size()).toObject();
        order.insert(QStringLiteral("ID"), 100000 + i);
        order.insert(QStringLiteral("Order_ID"), QStringLiteral("QM-%1").arg(100000 + i));
        orders.append(order);
    }
    return QJsonDocument(sample::makeOrderListReply(orders)).toJson(QJsonDocument::Compact);
}

const QByteArray& reply() {
    static const QByteArray bytes = buildReply();
    return bytes;
}

void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * reply().size());
    state.counters["orders"] = kOrders;
    state.counters["MB"] = double(reply().size()) / 1e6;
}

void BM_SimdjsonDomParse(benchmark::State& state) {
    const simdjson::padded_string padded(reply().constData(), size_t(reply().size()));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    setCounters(state);
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond);

void BM_DecodeWireRecords(benchmark::State& state) {
    for (auto _ : state) {
        OrderListResponse r = orderDecoder().decode<OrderListResponse>(reply());
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        r = {};
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_DecodeWireRecords)->Unit(benchmark::kMillisecond);

void BM_BuildOrders(benchmark::State& state) {
    const OrderListResponse decoded = orderDecoder().decode<OrderListResponse>(reply());
    OrderViewModel vm;
    for (auto _ : state) {
        QList<OrderPtr> orders;
        orders.reserve(decoded.orders.size());
        for (const APIOrder& o : decoded.orders)
            orders.append(vm.makeOrder(o));
        benchmark::DoNotOptimize(orders);
        state.PauseTiming();
        orders.clear();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_BuildOrders)->Unit(benchmark::kMillisecond);

void BM_DecodeAndBuild(benchmark::State& state) {
    OrderViewModel vm;
    for (auto _ : state) {
        const OrderListResponse decoded = orderDecoder().decode<OrderListResponse>(reply());
        QList<OrderPtr> orders;
        orders.reserve(decoded.orders.size());
        for (const APIOrder& o : decoded.orders)
            orders.append(vm.makeOrder(o));
        benchmark::DoNotOptimize(orders);
        state.PauseTiming();
        orders.clear();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_DecodeAndBuild)->Unit(benchmark::kMillisecond);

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
