// A long list loaded while large pictures load: the order list (50,000 orders) fetched,
// joined and decoded by OrderViewModel, alone and with 10 and 20 pictures of 2500 × 2500 pixels (PNGs
// of 19 MB, made beforehand) asked for at the same moment, as a screen full of photographs would.
// Reports the seconds until the list is published and until the last picture has come. The sample
// service runs in this process on a thread of its own. Not a Google Benchmark loop.
//
//   build/bench/bench_listbehindpictures [orders=50000] [side=2500]
#include "CoreBench.h"
#include "MemoryBench.h"
#include "SampleImage.h"
#include "SampleOrders.h"
#include "SampleServiceFixture.h"
#include "api/Http.h"
#include "ui/RemoteImage.h"
#include "viewmodels/OrderViewModel.h"

#include <QApplication>
#include <QElapsedTimer>

#include <iomanip>
#include <string>
#include <ostream>

using namespace quillmoor;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int orders = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int side = argc > 2 ? std::atoi(argv[2]) : 2500;
    test::SampleServiceFixture fx;
    fx->withData([&](sample::Data& d) {
        d.orders = sample::repeatOrders(d.orders, orders);
        for (int round = 1; round < 3; ++round)
            for (int i = 0; i < round * 10; ++i) {
                const QString path = QStringLiteral("/uploads/bench/r%1-%2.png").arg(round).arg(i);
                d.files.insert(path, sample::makeSamplePng(path, side, side));
                d.fileTypes.insert(path, "image/png");
            }
    });
    ServiceConfig::setShared(fx.config());
    bench::QuietConsole console;
    std::ostream& report = console.report();
    report << std::fixed << std::setprecision(2);

    for (int round = 0; round < 3; ++round) {
        const int pictures = round * 10;
        ui::RemoteImageLoader loader;
        QObject context;
        int arrived = 0, failed = 0;
        OrderViewModel::Services services;
        services.config = fx.config();
        OrderViewModel list(services);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < pictures; ++i) {
            const QUrl url(fx.siteRoot() + QStringLiteral("/uploads/bench/r%1-%2.png").arg(round).arg(i));
            loader.load(url, &context, [&](const QImage& image) {
                ++arrived;
                failed += image.isNull() ? 1 : 0;
            });
        }
        list.fetchOrders();
        const bool listed = bench::waitUntil([&] { return !list.viewState().isLoading() && list.orderCount() > 0; }, 300000);
        const double listSeconds = double(clock.elapsed()) / 1000;
        const bool allCame = bench::waitUntil([&] { return arrived == pictures; }, 300000);
        report << list.orderCount() << " orders " << (listed ? "listed" : "NOT LISTED") << " in " << listSeconds << " s with "
               << pictures << " pictures loading; the pictures " << (allCame ? "came" : "DID NOT ALL COME") << " in "
               << double(clock.elapsed()) / 1000 << " s" << (failed ? " (" + std::to_string(failed) + " failed)" : std::string()) << "\n";
        bench::settle();
    }
    return 0;
}
