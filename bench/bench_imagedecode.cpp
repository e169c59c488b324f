// How long the main thread stops while a large picture is fetched or picked, on the offscreen
// platform with the sample service on its own thread. A 2 ms timer runs on the main thread; the
// longest gap between its ticks, less its interval, is the longest stall ("stall_ms", the worst of
// the iterations; goal: under one 16 ms frame). On a busy machine that includes waiting to be
// scheduled; "longest_event_ms" is the longest single event the main thread handled meanwhile
// (BENCH_SLOW=1 prints every main-thread event over 10 ms), and "longest_event_cpu_ms" the main
// thread's own time in the longest one (what a busy machine's scheduling does not inflate). The picture: 5000 × 5000 pixels of gradients with a
// little noise, a PNG of about 10 MB (within the 25 MB cap).
//  - Before/DecodeOnMainThread: what the loader and the pickers did before: QImage::fromData on the
//    main thread (the stall is the whole decode).
//  - RemoteImage: RemoteImageLoader fetches it from the sample service and decodes on the worker.
//  - PickedFile: a picked file, read and decoded (and PNG re-encoded, as the print-on-demand form
//    does) on the worker.
//  - RemoteImage_Endless/<kB>/<ms>: RemoteImageLoader fetching a reply that never ends (no declared
//    length; pieces of <kB> every <ms> ms, 0: as fast as the connection takes them) until the size
//    cap (25 MB) cuts it off; the main thread only takes the pieces in.
// Run: build/bench/bench_imagedecode (configure with -DQUILLMOOR_BUILD_BENCH=ON).
#include "SampleService.h"
#include "TricklingServer.h"
#include "api/ServiceConfig.h"
#include "platform/BackgroundWorker.h"
#include "ui/Animations.h"
#include "ui/BoundedImages.h"
#include "ui/RemoteImage.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <random>

#include <time.h>

using namespace quillmoor;

namespace {

// The longest single event the main thread handled (time spent in its work, not waiting to be
// scheduled on a busy machine).
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (QThread::currentThread() != thread())  // the worker's and the service's own events
            return QApplication::notify(receiver, event);
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuBefore = threadCpuNs();
        const bool handled = QApplication::notify(receiver, event);
        longestEventNs = std::max(longestEventNs, clock.nsecsElapsed());
        longestEventCpuNs = std::max(longestEventCpuNs, threadCpuNs() - cpuBefore);
        if (qEnvironmentVariableIsSet("BENCH_SLOW_CPU") && threadCpuNs() - cpuBefore > 1000000)
            fprintf(stderr, "SLOW CPU %.2f ms %s type %d\n", double(threadCpuNs() - cpuBefore) / 1e6, receiver->metaObject()->className(), int(event->type()));
        if (qEnvironmentVariableIsSet("BENCH_SLOW") && clock.nsecsElapsed() > 10000000)
            fprintf(stderr, "SLOW %lld ms %s type %d\n", clock.nsecsElapsed() / 1000000, receiver->metaObject()->className(), int(event->type()));
        --m_depth;
        return handled;
    }
    qint64 longestEventNs = 0;
    qint64 longestEventCpuNs = 0;  // the main thread's own time in it (not counting waits to be scheduled)

private:
    static qint64 threadCpuNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    int m_depth = 0;
};

TimedApplication* timedApp() { return static_cast<TimedApplication*>(QCoreApplication::instance()); }

QByteArray bigPicture() {
    static const QByteArray bytes = [] {
        QImage image(5000, 5000, QImage::Format_RGB32);
        std::mt19937 random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 255) / 5000, (y * 255) / 5000, int(random() % 8));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG", 9);
        return png;
    }();
    return bytes;
}

// Runs `start(done)` and the event loop until `done()` is called; returns the longest stall of the
// main thread meanwhile, in milliseconds.
template <typename Start>
double longestStall(Start start) {
    constexpr int kInterval = 2;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, worst = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    bool finished = false;
    clock.start();
    ticker.start(kInterval);
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    worst = std::max(worst, clock.nsecsElapsed() - last);
    return std::max(0.0, double(worst) / 1e6 - kInterval);
}

struct Service {
    QThread thread;
    sample::SampleService* service = nullptr;
    Service() {
        service = new sample::SampleService(sample::SampleService::Options{});
        service->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(service, [this] { service->listen(0); }, Qt::BlockingQueuedConnection);
        service->withData([](sample::Data& d) {
            d.files.insert(QStringLiteral("/uploads/bench/big.png"), bigPicture());
            d.fileTypes.insert(QStringLiteral("/uploads/bench/big.png"), "image/png");
        });
    }
    ~Service() {
        QMetaObject::invokeMethod(service, [this] { delete service; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

void report(benchmark::State& state, double worst, bool picture = true) {
    state.counters["stall_ms"] = worst;
    state.counters["longest_event_ms"] = double(timedApp()->longestEventNs) / 1e6;
    state.counters["longest_event_cpu_ms"] = double(timedApp()->longestEventCpuNs) / 1e6;
    timedApp()->longestEventNs = 0;
    timedApp()->longestEventCpuNs = 0;
    if (picture)
        state.counters["picture_MB"] = double(bigPicture().size()) / (1 << 20);
}

void Before_DecodeOnMainThread(benchmark::State& state) {
    const QByteArray bytes = bigPicture();
    double worst = 0;
    for (auto _ : state)
        worst = std::max(worst, longestStall([&](auto done) {
            QTimer::singleShot(5, [&, done] {
                const QImage image = QImage::fromData(bytes);
                benchmark::DoNotOptimize(image.width());
                done();
            });
        }));
    report(state, worst);
}

// Loads `url` through `loader` and returns the longest stall meanwhile.
double loadOnce(ui::RemoteImageLoader& loader, const QUrl& url) {
    QObject context;
    return longestStall([&](auto done) {
        loader.load(url, &context, [done](const QImage& image) {
            benchmark::DoNotOptimize(image.width());
            done();
        });
    });
}

// Loads `url` once per iteration, each time with a fresh loader, after one load of `warmUp` (the
// first request of the process sets the network layer up: not what is measured); reports the worst.
void measureLoads(benchmark::State& state, const QUrl& warmUp, const QUrl& url, bool picture) {
    {
        ui::RemoteImageLoader loader;
        loadOnce(loader, warmUp);
        timedApp()->longestEventNs = 0;
        timedApp()->longestEventCpuNs = 0;
    }
    double worst = 0;
    for (auto _ : state) {
        ui::RemoteImageLoader loader;
        worst = std::max(worst, loadOnce(loader, url));
    }
    report(state, worst, picture);
}

void RemoteImage(benchmark::State& state) {
    Service service;
    const QString root = service.service->siteRoot();
    measureLoads(state, QUrl(root + QStringLiteral("/uploads/bench/none.png")), QUrl(root + QStringLiteral("/uploads/bench/big.png")),
                 true);
}

void RemoteImage_Endless(benchmark::State& state) {
    // Pieces of range(0) kB every range(1) ms (0: as fast as the connection takes them).
    test::TricklingServer server("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n",
                                 QByteArray(qsizetype(state.range(0)) * 1024, 'x'), int(state.range(1)));
    measureLoads(state, QUrl(server.siteRoot() + QStringLiteral("/warm-up.png")), QUrl(server.siteRoot() + QStringLiteral("/endless.png")),
                 false);
    state.counters["received_MB"] = double(server.bytesWritten()) / (1 << 20) / double(state.iterations() + 1);
}

void PickedFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.png"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bigPicture());
    file.close();
    const ui::ImageBounds bounds = ui::ImageBounds::from(ServiceConfig::shared());
    ui::ImageOutcome kept;
    double worst = 0;
    for (auto _ : state) {
        QObject context;
        worst = std::max(worst, longestStall([&](auto done) {
            if (ui::checkImageFile(path, bounds)) {
                done();
                return;
            }
            ui::loadImageFile(path, bounds, ui::UploadBytes::png, &context, [&kept, done](ui::ImageOutcome outcome) {
                kept = std::move(outcome);  // as a form keeps its pick
                done();
            });
        }));
        background::disposeLater(std::move(kept));
    }
    report(state, worst);
}

BENCHMARK(Before_DecodeOnMainThread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RemoteImage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RemoteImage_Endless)->Unit(benchmark::kMillisecond)->Iterations(3)->Args({64, 0})->Args({64, 2})->Args({1024, 1});
BENCHMARK(PickedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    ui::Animations::setEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
