// The sign-in screen left alone: how much of a core it takes while it idles with its ambient
// animations (backdrop drift, logo breathing and turning ring), and how often the process's threads
// wake up. Not a Google Benchmark loop: the screen runs for a fixed time and the process reports its
// own CPU time (all threads) and context switches from getrusage().
//
//   build/bench/bench_signin [seconds=10] [width=1280] [height=800]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; QUILLMOOR_NO_ANIMATIONS=1
// measures the screen with animations off. QUILLMOOR_SIGNIN_SHOTS=<folder> also saves a PNG of the
// window at the start of the run and after 1, 3 and 6 seconds (to look at; the pictures cost CPU, so
// do not measure with it).

#include "IdleScreenBench.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "shell/LoginView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

using namespace quillmoor;

int main(int argc, char** argv) {
    bench::preferOffscreenPlatform();
    QApplication app(argc, argv);
    const auto [seconds, width, height] = bench::setUpIdleRun(app, argc, argv, 1280, 800);

    ServiceConfig config = ServiceConfig::shared();
    SessionManager session(config);
    LoginView view(session);
    view.resize(width, height);
    view.show();

    // Let the entrance settle first: the idle screen is what is measured.
    QEventLoop warmUp;
    QTimer::singleShot(2000, &warmUp, &QEventLoop::quit);
    warmUp.exec();

    const bench::ProcessUsage before = bench::processUsage();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(int(seconds * 1000), &app, &QCoreApplication::quit);
    if (const QString shots = qEnvironmentVariable("QUILLMOOR_SIGNIN_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        for (int at : {0, 1, 3, 6}) {
            QTimer::singleShot(at * 1000, &view, [&view, shots, at] {
                view.grab().save(QDir(shots).absoluteFilePath(QStringLiteral("signin-%1s.png").arg(at)));
            });
        }
    }
    app.exec();
    const bench::ProcessUsage after = bench::processUsage();
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    std::printf("sign-in screen %dx%d, %.1f s: %.2f %% of a core, %.0f context switches a second\n", width, height,
                elapsed, 100.0 * (after.cpuSeconds - before.cpuSeconds) / elapsed,
                double(after.switches - before.switches) / elapsed);
    return 0;
}
