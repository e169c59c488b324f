// The print-on-demand order list with 10,000 orders on the offscreen platform:
//  - Keystroke: one edit of the search text as the field does it: filter over the folded keys,
//    model reset, item layout and one paint of the visible cards (goal < 16 ms).
//  - FreshList: a new list of orders arrives (keys folded, model reset, layout, paint).
//  - LogicOnly: the filter alone.
// Run: build/bench/bench_podlist (configure with -DQUILLMOOR_BUILD_BENCH=ON).
#include "ListScreenBench.h"
#include "api/PrintondemandAPIService.h"
#include "api/ServiceConfig.h"
#include "printondemand/PodOrderList.h"
#include "printondemand/PrintondemandLogic.h"
#include "printondemand/PrintondemandOrderListView.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <random>

using namespace quillmoor;
using namespace quillmoor::printondemand;

namespace {

constexpr int kOrders = 10000;

// A fixed seed gives the same list on every run, apart from the dates, which count back from the
// current time.
QList<PrintondemandOrder> makeOrders(int count, unsigned seed) {
    // Some first names start in lower case or with accented, Cyrillic or Greek letters, so the
    // search must fold case and letters to match them.
    static const QStringList names{"Ada Arden", "bea Bell", "Cyrus Crane", "Émile Dale", "Ønne Ember", "Zoë Frost",
                                   "Жанна Gale", "Θεά Hale", "Noor Ives", "Rafe Jett"};
    // The empty first courier leaves about one order in five without a courier, and then without a
    // tracking number.
    static const QStringList couriers{"", "DHL", "FedEx", "UPS", "Royal Mail"};
    std::mt19937 random(seed);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<PrintondemandOrder> orders;
    orders.reserve(count);
    for (int i = 0; i < count; ++i) {
        PrintondemandOrder o;
        o.id = QString::number(i + 1);
        o.orderID = QStringLiteral("POD-%1").arg(10000 + i);
        o.userName = names[int(random() % names.size())];
        // About three orders in four get an email; the rest have an empty one.
        o.email = random() % 4 ? QStringLiteral("buyer%1@mail.example").arg(i) : QString();
        o.courierName = couriers[int(random() % couriers.size())];
        o.trackingNumber = o.courierName.isEmpty() ? QString() : QStringLiteral("TRK%1").arg(random() % 1000000);
        o.status = PrintondemandOrderStatus(random() % 4);
        // All three dates share one moment, up to 10,000,000 seconds (about 115 days) before now.
        o.createdAt = o.updatedAt = o.estimatedDelivery = now.addSecs(-qint64(random() % 10000000));
        orders.append(o);
    }
    return orders;
}

// Members start in declaration order: the service needs `config`, and the view needs the service,
// so reordering them would pass objects not yet built.
struct Screen {
    ServiceConfig config{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("k")};
    PrintondemandAPIService service{config};
    PrintondemandOrderListView view{&service};

    Screen() {
        view.resize(720, 900);
        view.show();
        // Handles the events queued by show() before any timing starts.
        QApplication::processEvents();
    }
    // Lays the items out and paints at once, so each timed step includes layout and painting.
    void frame() {
        view.list()->doItemsLayout();
        view.list()->viewport()->repaint();
    }
};

void Keystroke(benchmark::State& state) {
    Screen s;
    s.view.viewModel().setOrders(makeOrders(kOrders, 7));
    // One frame before timing, so the first keystroke does not pay for the first layout.
    s.frame();
    // Typing, then deleting back to the empty text, which shows the whole list again.
    const QStringList texts{QStringLiteral("e"), QStringLiteral("er"), QStringLiteral("ern"), QStringLiteral("er"),
                            QString()};
    bench::timeKeystrokes(state, texts, [&](const QString& t) { s.view.searchField()->setText(t); }, [&] { s.frame(); });
}
BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond);

void FreshList(benchmark::State& state) {
    Screen s;
    const QList<PrintondemandOrder> a = makeOrders(kOrders, 1);
    // A second seed makes the second list differ from the first.
    const QList<PrintondemandOrder> b = makeOrders(kOrders, 2);
    bench::timeFreshLists(
        state, a, b, [&](const QList<PrintondemandOrder>& list) { s.view.viewModel().setOrders(list); },
        [&] { s.frame(); });
}
BENCHMARK(FreshList)->Unit(benchmark::kMillisecond);

void LogicOnlyKeystroke(benchmark::State& state) {
    OrderListFilter filter;
    filter.setOrders(makeOrders(kOrders, 7));
    const QStringList texts{QStringLiteral("e"), QStringLiteral("er"), QStringLiteral("ern"), QStringLiteral("er")};
    int i = 0;
    for (auto _ : state)
        filter.setSearchText(texts[i++ % texts.size()]);
}
BENCHMARK(LogicOnlyKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
