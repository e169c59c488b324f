// The order list with 10,000 orders on the offscreen platform:
//  - Keystroke: one edit of the search field as the administrator types: filter, count, model
//    reset, item layout and one paint of the visible cards (goal < 16 ms).
//  - FreshList: a new list arrives from the view model (keys folded, filtered, model reset, layout
//    and paint).
//  - LogicOnlyKeystroke shows the share of the plain filter.
// Run: build/bench/bench_orderlist (configure with -DQUILLMOOR_BUILD_BENCH=ON).
#include "ListScreenBench.h"
#include "api/ServiceConfig.h"
#include "orders/OrderList.h"
#include "orders/OrderListView.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "viewmodels/OrderListLogic.h"
#include "viewmodels/OrderViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <random>

using namespace quillmoor;

namespace {

constexpr int kOrders = 10000;

QList<OrderPtr> makeOrders(int count, unsigned seed) {
    static const QStringList names{"Ada Arden", "bea Bell", "Cyrus Crane", "dora Dale", "Émile Ember", "Ønne Frost",
                                   "Zed Gale", "ßeta Hale", "Жанна Ives", "Θεά Jett"};
    std::mt19937 random(seed);
    QList<OrderPtr> orders;
    orders.reserve(count);
    for (int i = 0; i < count; ++i) {
        QList<OrderItemPtr> items;
        for (int n = 0; n < 1 + int(random() % 3); ++n) {
            OrderItem::Fields item;
            item.itemID = QStringLiteral("QM-%1-ITM-%2").arg(100000 + i).arg(n + 1);
            item.price = 80 + random() % 200;
            item.copyrightFees = random() % 20;
            items.append(std::make_shared<OrderItem>(std::move(item)));
        }
        Order::Fields f;
        f.orderID = QStringLiteral("QM-%1").arg(100000 + i);
        f.customerName = names[int(random() % names.size())] + QLatin1Char(' ') + QString::number(random() % 1000);
        f.status = OrderStatus(random() % 4);
        f.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).addSecs(qint64(i) * 600);
        f.items = std::move(items);
        orders.append(std::make_shared<Order>(std::move(f)));
    }
    return orders;
}

OrderViewModel::Services nowhere() {
    OrderViewModel::Services services;
    services.config = ServiceConfig{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("k")};
    return services;
}

struct Screen {
    OrderViewModel vm{nowhere()};
    orders::OrderListView view{vm};

    Screen() {
        view.resize(760, 900);
        view.show();
        // The screen's first load goes nowhere and fails at once.
        QElapsedTimer waited;
        waited.start();
        while (!vm.viewState().isError() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    void frame() {
        view.list()->doItemsLayout();
        view.list()->viewport()->repaint();
    }
};

void Keystroke(benchmark::State& state) {
    Screen s;
    s.vm.setOrders(makeOrders(kOrders, 7));
    s.vm.setViewState(ViewState::loaded());
    s.frame();
    const QStringList texts{QStringLiteral("q"), QStringLiteral("qm"), QStringLiteral("qm-10"), QStringLiteral("qm-1"),
                            QStringLiteral("a"), QString()};
    bench::timeKeystrokes(state, texts, [&](const QString& t) { s.view.searchField()->setText(t); }, [&] { s.frame(); });
}
BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond);

void FreshList(benchmark::State& state) {
    Screen s;
    const QList<OrderPtr> a = makeOrders(kOrders, 1);
    const QList<OrderPtr> b = makeOrders(kOrders, 2);
    bench::timeFreshLists(state, a, b, [&](const QList<OrderPtr>& list) { s.vm.setOrders(list); }, [&] { s.frame(); });
}
BENCHMARK(FreshList)->Unit(benchmark::kMillisecond);

void LogicOnlyKeystroke(benchmark::State& state) {
    OrderListLogic logic;
    logic.setOrders(makeOrders(kOrders, 7));
    const QStringList texts{QStringLiteral("q"), QStringLiteral("qm"), QStringLiteral("qm-10"), QStringLiteral("a")};
    int i = 0;
    for (auto _ : state)
        logic.setSearchText(texts[i++ % texts.size()]);
}
BENCHMARK(LogicOnlyKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
