// The sign-in screen in the real program under X (run it under Xvfb, see below): how soon its first
// window shows, how often the backdrop and the logo change on screen, and how much of a core the
// program takes meanwhile. Not a Google Benchmark loop: it starts `quillmoor-admin` as a process of
// its own and watches it from outside.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/bench_signin_window [seconds=10] [runs=5]
//
// QUILLMOOR_BENCH_PROGRAM=<path> measures that build of quillmoor-admin instead of this tree's.
//
// - Start-up: from starting the process to the first picture drawn in its mapped window (X Damage),
//   median of `runs` runs, against a bare QWidget program of the same size built the same way
//   (bench_bare_window), and their ratio.
// - Frames: for `seconds` after a 3 s settling time, the frames the window receives (damage
//   reports closer than 4 ms together count as one frame), and among them the frames in which the
//   backdrop (a strip down the left edge, clear of the form) and a patch of the logo's ring changed.
// - CPU: the program's own CPU time over the same seconds, all threads, from /proc/<pid>/stat.
// - The floor: the CPU time of bench_bare_window --frames 30 over as many seconds, what any motion of a
//   window this size at 30 frames a second costs before drawing anything.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Display {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;

    bool open() {
        c = xcb_connect(nullptr, nullptr);
        if (!c || xcb_connection_has_error(c))
            return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
        if (!ext || !ext->present)
            return false;
        damageEvent = ext->first_event;
        free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        return true;
    }
    ~Display() {
        if (c)
            xcb_disconnect(c);
    }
};

// The CPU seconds (user + system, all threads) of process `pid`.
double cpuSeconds(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0.0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::atoll(field.c_str());
        if (i == 15)
            stime = std::atoll(field.c_str());
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

QProcessEnvironment programEnvironment(const QString& config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), config);
    // The sign-in screen needs no service: a loopback port nobody answers on.
    env.insert(QStringLiteral("QUILLMOOR_SITE_ROOT"), QStringLiteral("http://127.0.0.1:9"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

// Starts `program` and waits for its window to be mapped and drawn. The window, or nullopt.
std::optional<xcb_window_t> startAndWaitForFirstFrame(Display& d, QProcess& process, const QString& program,
                                                      const QString& config, double* firstFrameMs,
                                                      const QStringList& arguments = {}) {
    // Damage on the root covers every window on the screen: the first report after the map is the
    // program's first picture.
    const xcb_damage_damage_t damage = xcb_generate_id(d.c);
    xcb_damage_create(d.c, damage, d.root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(d.c);
    while (xcb_generic_event_t* e = xcb_poll_for_event(d.c))
        free(e);
    xcb_damage_subtract(d.c, damage, XCB_NONE, XCB_NONE);
    xcb_flush(d.c);

    process.setProcessEnvironment(programEnvironment(config));
    process.setProgram(program);
    process.setArguments(arguments);
    const Clock::time_point start = Clock::now();
    process.start();
    std::optional<xcb_window_t> window;
    while (msSince(start) < 20000) {
        xcb_generic_event_t* e = xcb_poll_for_event(d.c);
        if (!e) {
            if (xcb_connection_has_error(d.c))
                break;
            usleep(200);
            continue;
        }
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && !window) {
            window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
        } else if (type == d.damageEvent + XCB_DAMAGE_NOTIFY) {
            if (window) {
                *firstFrameMs = msSince(start);
                free(e);
                xcb_damage_destroy(d.c, damage);
                xcb_flush(d.c);
                return window;
            }
            xcb_damage_subtract(d.c, damage, XCB_NONE, XCB_NONE);
            xcb_flush(d.c);
        }
        free(e);
    }
    xcb_damage_destroy(d.c, damage);
    xcb_flush(d.c);
    return std::nullopt;
}

void stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::vector<uint8_t> patch(Display& d, xcb_window_t window, int x, int y, int w, int h) {
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        d.c, xcb_get_image(d.c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y), uint16_t(w), uint16_t(h), ~0u),
        nullptr);
    if (!reply)
        return {};
    const uint8_t* data = xcb_get_image_data(reply);
    std::vector<uint8_t> bytes(data, data + xcb_get_image_data_length(reply));
    free(reply);
    return bytes;
}

struct Geometry {
    int width = 0;
    int height = 0;
};

Geometry geometryOf(Display& d, xcb_window_t window) {
    Geometry g;
    if (xcb_get_geometry_reply_t* r = xcb_get_geometry_reply(d.c, xcb_get_geometry(d.c, window), nullptr)) {
        g.width = r->width;
        g.height = r->height;
        free(r);
    }
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString dir = QCoreApplication::applicationDirPath();
    // QUILLMOOR_BENCH_PROGRAM measures another build of the program (e.g. an older one, to compare).
    const QString program = qEnvironmentVariableIsEmpty("QUILLMOOR_BENCH_PROGRAM")
                                ? QDir(dir).absoluteFilePath(QStringLiteral("../src/quillmoor-admin"))
                                : qEnvironmentVariable("QUILLMOOR_BENCH_PROGRAM");
    const QString bare = QDir(dir).absoluteFilePath(QStringLiteral("bench_bare_window"));
    if (!QFileInfo::exists(program) || !QFileInfo::exists(bare)) {
        std::fprintf(stderr, "Build quillmoor-admin and bench_bare_window first.\n");
        return 2;
    }
    Display d;
    if (!d.open()) {
        std::fprintf(stderr, "No X display with the Damage extension: run it under xvfb-run -a.\n");
        return 2;
    }
    QTemporaryDir config;

    // Start-up, alternating the two programs so that both see the same load.
    std::vector<double> appMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        for (const QString& p : {bare, program}) {
            QProcess process;
            double ms = 0.0;
            if (!startAndWaitForFirstFrame(d, process, p, config.path(), &ms)) {
                std::fprintf(stderr, "%s showed no window\n", qPrintable(p));
                stop(process);
                return 1;
            }
            (p == program ? appMs : bareMs).push_back(ms);
            stop(process);
        }
    }
    const double appMedian = median(appMs);
    const double bareMedian = median(bareMs);
    std::printf("start-up to first frame, median of %d: sign-in window %.0f ms, bare QWidget window %.0f ms, ratio %.2f\n",
                runs, appMedian, bareMedian, appMedian / bareMedian);

    // The sign-in screen left alone.
    QProcess process;
    double ms = 0.0;
    const std::optional<xcb_window_t> window = startAndWaitForFirstFrame(d, process, program, config.path(), &ms);
    if (!window) {
        std::fprintf(stderr, "the program showed no window\n");
        stop(process);
        return 1;
    }
    const qint64 pid = process.processId();
    usleep(3000 * 1000);
    const Geometry g = geometryOf(d, *window);
    // The backdrop clear of the form: a strip down the window's left edge, left of the form card (the
    // card is at most 460 points wide, centred) and of the emblem (centred at the top: 160 points
    // wide, its ring 8 points inside its box). The layers are faint and slow: in a small patch a frame
    // often changes no pixel's value by a whole step, so the strip is the window's full height.
    const int bx = 0, by = 0, bw = std::max(8, (g.width - 460) / 2 - 8), bh = g.height;
    const xcb_damage_damage_t damage = xcb_generate_id(d.c);
    xcb_damage_create(d.c, damage, *window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(d.c);
    std::vector<uint8_t> lastBackdrop = patch(d, *window, bx, by, bw, bh);
    // The logo: find its ring on the window's centre line, the brightest band near the top.
    int logoTop = -1;
    {
        const std::vector<uint8_t> column = patch(d, *window, g.width / 2, 0, 1, std::min(g.height, 400));
        int best = -1;
        for (int y = 0; y + 1 < int(column.size() / 4); ++y) {
            const int v = column[size_t(y) * 4] + column[size_t(y) * 4 + 1] + column[size_t(y) * 4 + 2];
            if (v > best) {
                best = v;
                logoTop = y;
            }
        }
    }
    const int lx = g.width / 2 - 100, ly = std::max(0, logoTop - 60), lw = 40, lh = 120;
    std::vector<uint8_t> lastLogo = patch(d, *window, lx, ly, lw, lh);

    const double cpuBefore = cpuSeconds(pid);
    const Clock::time_point start = Clock::now();
    int frames = 0, backdropFrames = 0, logoFrames = 0;
    bool frameOpen = false;
    Clock::time_point frameStart = Clock::now();
    const auto closeFrame = [&] {
        ++frames;
        std::vector<uint8_t> b = patch(d, *window, bx, by, bw, bh);
        if (b != lastBackdrop)
            ++backdropFrames;
        lastBackdrop = std::move(b);
        std::vector<uint8_t> l = patch(d, *window, lx, ly, lw, lh);
        if (l != lastLogo)
            ++logoFrames;
        lastLogo = std::move(l);
        frameOpen = false;
    };
    while (msSince(start) < seconds * 1000.0) {
        xcb_generic_event_t* e = xcb_poll_for_event(d.c);
        if (!e) {
            if (frameOpen && msSince(frameStart) > 4.0)
                closeFrame();
            usleep(500);
            continue;
        }
        if ((e->response_type & 0x7f) == d.damageEvent + XCB_DAMAGE_NOTIFY) {
            if (!frameOpen) {
                frameOpen = true;
                frameStart = Clock::now();
            }
            xcb_damage_subtract(d.c, damage, XCB_NONE, XCB_NONE);
            xcb_flush(d.c);
        }
        free(e);
    }
    const double elapsed = msSince(start) / 1000.0;
    const double cpu = cpuSeconds(pid) - cpuBefore;
    xcb_damage_destroy(d.c, damage);
    xcb_flush(d.c);
    stop(process);
    std::printf("sign-in screen %dx%d, %.1f s: %.1f frames/s on screen; the backdrop strip changed in %.1f and the logo "
                "patch in %.1f frames/s; %.2f %% of a core\n",
                g.width, g.height, elapsed, frames / elapsed, backdropFrames / elapsed, logoFrames / elapsed,
                100.0 * cpu / elapsed);

    // The floor under any motion of the window: a bare QWidget of the same size that copies a ready
    // picture of itself to the screen 30 times a second (Qt's repaint, the copy and the flush to the X
    // server, and nothing drawn).
    QProcess floor;
    if (!startAndWaitForFirstFrame(d, floor, bare, config.path(), &ms, {QStringLiteral("--frames"), QStringLiteral("30")})) {
        std::fprintf(stderr, "the bare window showed no window\n");
        stop(floor);
        return 1;
    }
    usleep(3000 * 1000);
    const double floorBefore = cpuSeconds(floor.processId());
    const Clock::time_point floorStart = Clock::now();
    usleep(useconds_t(seconds * 1e6));
    const double floorCpu = cpuSeconds(floor.processId()) - floorBefore;
    const double floorElapsed = msSince(floorStart) / 1000.0;
    stop(floor);
    std::printf("a bare QWidget of the same size copying a ready picture to the screen 30 times a second: %.2f %% of a core\n",
                100.0 * floorCpu / floorElapsed);
    return 0;
}
