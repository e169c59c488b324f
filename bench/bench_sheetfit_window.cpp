// Each sheet opened over the main window in a real window under X, to see where the window manager
// puts it on screens of other sizes and scales. Not a Google Benchmark loop: it opens one sheet over a
// window fitted to the screen as the program fits its main window (the sign-in window for the demo),
// against the sample service with its sample data, waits until the window manager has framed it, saves
// the whole screen as a PNG and prints whether the sheet's frame lies on the screen's available area.
//
//   QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 1600x1000x24" sh -c
//     'openbox & sleep 1; build/bench/bench_sheetfit_window order shot.png'
//
// Sheets: order, assign, print-order, new-print-order, item, new-item, demo.

#include "ScreenServices.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "orders/AssignArtistSheet.h"
#include "orders/OrderDetailView.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "shell/DemoSheet.h"
#include "shell/WindowConfiguration.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace quillmoor;

namespace {

// Runs the event loop until `done` or `ms` pass.
template <typename F>
bool waitFor(F done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void sleepMs(int ms) {
    waitFor([] { return false; }, ms);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_sheetfit_window SHEET OUT.png\n");
        return 2;
    }
    const QString sheet = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);

    test::ScreenServices s;
    ItemViewModel& itemVm = s.itemVm;
    PrintondemandViewModel& podVm = s.podVm;
    OrderViewModel& orderVm = *s.orderVm;

    QWidget window;
    window.setWindowTitle(sheet == QLatin1String("demo") ? QStringLiteral("Sign in") : QStringLiteral("Quillmoor Admin"));
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 48));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    applyWindowConfiguration(&window, sheet != QLatin1String("demo"));
    sleepMs(800);

    std::unique_ptr<orders::OrderDetailSheet> orderSheet;
    std::unique_ptr<QDialog> opened;  // the assign sheet over the order sheet goes first
    if (sheet == QLatin1String("order") || sheet == QLatin1String("assign")) {
        orderVm.fetchOrders();
        if (!waitFor([&] { return !orderVm.orders().isEmpty(); }, 10000))
            return 1;
        OrderPtr longest = orderVm.orders().first();
        for (const OrderPtr& o : orderVm.orders())
            if (o->items().size() > longest->items().size())
                longest = o;
        orderSheet = std::make_unique<orders::OrderDetailSheet>(longest, orderVm, &s.images, &window);
        if (sheet == QLatin1String("assign")) {
            orderSheet->open();
            sleepMs(800);
            opened = std::make_unique<orders::AssignArtistSheet>(*orderSheet->detailView(), false, orderSheet.get());
        }
    } else if (sheet == QLatin1String("print-order")) {
        podVm.syncOrders();
        if (!waitFor([&] { return !podVm.orders().isEmpty() && !podVm.isLoading(); }, 10000))
            return 1;
        opened = std::make_unique<printondemand::PrintondemandOrderDetailView>(podVm, podVm.orders().first().orderID, &window);
    } else if (sheet == QLatin1String("new-print-order")) {
        opened = std::make_unique<printondemand::PrintOnDemandAddOrderView>(podVm, &window);
    } else if (sheet == QLatin1String("item") || sheet == QLatin1String("new-item")) {
        itemVm.syncItems();
        if (!waitFor([&] { return !itemVm.items().isEmpty() && !itemVm.isLoading(); }, 10000))
            return 1;
        if (sheet == QLatin1String("item"))
            opened = std::make_unique<catalogue::ItemDetailView>(itemVm.items().first(), itemVm, &window);
        else
            opened = std::make_unique<catalogue::ItemAddView>(itemVm, &window);
    } else if (sheet == QLatin1String("demo")) {
        opened = std::make_unique<DemoSheet>(&window);
    } else {
        std::fprintf(stderr, "unknown sheet\n");
        return 2;
    }
    QDialog* shown = opened ? opened.get() : orderSheet.get();
    shown->setAttribute(Qt::WA_DeleteOnClose, false);
    shown->open();
    sleepMs(2000);

    const QRect available = shown->screen()->availableGeometry();
    const QRect frame = shown->frameGeometry();
    std::printf("%s: frame %d,%d %dx%d on the available %d,%d %dx%d (points, scale %.2f): %s\n", argv[1], frame.x(),
                frame.y(), frame.width(), frame.height(), available.x(), available.y(), available.width(),
                available.height(), shown->devicePixelRatioF(), available.contains(frame) ? "whole on screen" : "OFF SCREEN");
    std::fflush(stdout);
    shown->screen()->grabWindow(0).save(out);
    return available.contains(frame) ? 0 : 1;
}
