// The sales dashboard over N portrait orders spread over five years.
//
//   BM_ApplyAnalytics     one full update from in-memory orders: the engine over the orders, every
//                         engine output at month granularity, the count-up scheduled, plus a switch
//                         to day granularity
//   BM_RefreshFromReply   a refresh as a load delivers it: from the fetched reply's wire records to
//                         the figures (everything the main thread does with a reply), replacing the
//                         previous load's data
//
// Run: build/bench/bench_analytics
#include "platform/Clock.h"
#include "records/ApiOrder.h"
#include "records/Order.h"
#include "records/OrderItem.h"
#include "viewmodels/OrderAnalyticsEngine.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <unicode/locid.h>

using namespace quillmoor;

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-03-15T12:00:00Z"), Qt::ISODate);

QList<std::shared_ptr<Order>> makeOrders(qsizetype count) {
    QRandomGenerator random(42);
    const qint64 fiveYears = qint64(5) * 365 * 86400 * 1000;
    const OrderStatus statuses[] = {OrderStatus::active, OrderStatus::ongoing, OrderStatus::completed,
                                    OrderStatus::cancelled};
    QList<std::shared_ptr<Order>> orders;
    orders.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        OrderItem::Fields item;
        item.price = 20.0 + random.bounded(500);
        item.copyrightFees = random.bounded(3) == 0 ? 25.0 : 0.0;
        Order::Fields fields;
        fields.customerEmail = QStringLiteral("user_%1@quillmoor.com").arg(random.bounded(count / 4 + 1));
        fields.status = statuses[random.bounded(4)];
        fields.createdAt = kNow.addMSecs(-qint64(random.bounded(double(fiveYears))));
        fields.artistID = random.bounded(40);
        fields.items = {std::make_shared<OrderItem>(item)};
        orders.append(std::make_shared<Order>(std::move(fields)));
    }
    return orders;
}

// The same spread of orders as wire records of a reply.
OrderListResponse makeReply(qsizetype count) {
    QRandomGenerator random(42);
    const qint64 fiveYears = qint64(5) * 365 * 86400 * 1000;
    const QString statuses[] = {QStringLiteral("Active"), QStringLiteral("Ongoing"), QStringLiteral("Completed"),
                                QStringLiteral("Cancelled")};
    OrderListResponse reply;
    reply.orders.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        APIOrderItem item;
        item.name = QStringLiteral("Pet Portrait");
        item.price = 20.0 + random.bounded(500);
        item.additionalFee = random.bounded(3) == 0 ? 25.0 : 0.0;
        item.petName = QStringLiteral("Biscuit");
        item.artStyle = QStringLiteral("Watercolor");
        item.backgroundStyle = QStringLiteral("Solid Color");
        APIOrder order;
        order.id = 100000 + i;
        order.orderID = QStringLiteral("QM-%1").arg(100000 + i);
        order.userID = random.bounded(count / 4 + 1);
        order.status = statuses[random.bounded(4)];
        order.startDate = kNow.addMSecs(-qint64(random.bounded(double(fiveYears))));
        order.artistID = random.bounded(40);
        order.items = {item};
        reply.orders.append(std::move(order));
    }
    return reply;
}

void BM_RefreshFromReply(benchmark::State& state) {
    const auto clock = std::make_shared<FixedClock>(kNow);
    SalesDashboardViewModel viewModel(ServiceConfig::shared(), nullptr, clock);
    // Two replies in turn, so every refresh replaces the data of a different one.
    const OrderListResponse replies[] = {makeReply(state.range(0)), makeReply(state.range(0))};
    viewModel.applyOrders(replies[1]);
    int turn = 0;
    for (auto _ : state) {
        viewModel.applyOrders(replies[turn]);
        benchmark::DoNotOptimize(viewModel.forecastPoints().size());
        state.PauseTiming();
        turn = 1 - turn;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RefreshFromReply)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ApplyAnalytics(benchmark::State& state) {
    const QList<std::shared_ptr<Order>> orders = makeOrders(state.range(0));
    const auto clock = std::make_shared<FixedClock>(kNow);
    for (auto _ : state) {
        SalesDashboardViewModel viewModel(ServiceConfig::shared(), nullptr, clock);
        viewModel.applyOrders(orders);
        viewModel.setForecastGranularity(ForecastGranularity::day);
        benchmark::DoNotOptimize(viewModel.forecastPoints().size());
        state.PauseTiming();
        // The count-up timers die with the view model; let their shells go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyAnalytics)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
