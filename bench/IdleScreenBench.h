#pragma once
// What the idle-screen benchmarks share (a screen left alone for a fixed time, measured by the
// process's own CPU time and context switches from getrusage()): their command line
// [seconds] [width] [height], the offscreen platform unless QT_QPA_PLATFORM says otherwise, the dark
// theme, animations off with QUILLMOOR_NO_ANIMATIONS=1, and the usage readings.

#include "ui/Animations.h"
#include "ui/DarkTheme.h"

#include <QApplication>

#include <sys/resource.h>

#include <cstdlib>

namespace quillmoor::bench {

struct ProcessUsage {
    double cpuSeconds = 0;
    long switches = 0;
};

inline ProcessUsage processUsage() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    ProcessUsage u;
    u.cpuSeconds = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    u.switches = r.ru_nvcsw + r.ru_nivcsw;
    return u;
}

// Before the application is made.
inline void preferOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

struct IdleRun {
    double seconds = 10.0;
    int width = 0;
    int height = 0;
};

// After the application is made: its look and switches, and the run's arguments.
inline IdleRun setUpIdleRun(QApplication& app, int argc, char** argv, int defaultWidth, int defaultHeight) {
    ui::applyDarkTheme(app);
    if (qEnvironmentVariableIntValue("QUILLMOOR_NO_ANIMATIONS") == 1)
        ui::Animations::setEnabled(false);
    IdleRun run;
    run.seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    run.width = argc > 2 ? std::atoi(argv[2]) : defaultWidth;
    run.height = argc > 3 ? std::atoi(argv[3]) : defaultHeight;
    return run;
}

}  // namespace quillmoor::bench
