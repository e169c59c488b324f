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

#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "shell/LoginView.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

using namespace quillmoor;

namespace {

struct Usage {
    double cpuSeconds = 0;
    long switches = 0;
};

Usage usage() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    Usage u;
    u.cpuSeconds = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    u.switches = r.ru_nvcsw + r.ru_nivcsw;
    return u;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::applyDarkTheme(app);
    if (qEnvironmentVariableIntValue("QUILLMOOR_NO_ANIMATIONS") == 1)
        ui::Animations::setEnabled(false);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int width = argc > 2 ? std::atoi(argv[2]) : 1280;
    const int height = argc > 3 ? std::atoi(argv[3]) : 800;

    ServiceConfig config = ServiceConfig::shared();
    SessionManager session(config);
    LoginView view(session);
    view.resize(width, height);
    view.show();

    // Let the entrance settle first: the idle screen is what is measured.
    QEventLoop warmUp;
    QTimer::singleShot(2000, &warmUp, &QEventLoop::quit);
    warmUp.exec();

    const Usage before = usage();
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
    const Usage after = usage();
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    std::printf("sign-in screen %dx%d, %.1f s: %.2f %% of a core, %.0f context switches a second\n", width, height,
                elapsed, 100.0 * (after.cpuSeconds - before.cpuSeconds) / elapsed,
                double(after.switches - before.switches) / elapsed);
    return 0;
}
