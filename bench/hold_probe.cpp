// Main-thread holds of a running program, measured from outside its code: preloaded into the program
// (LD_PRELOAD), this library times every stretch in which the main thread is away from its event
// loop's wait (poll/ppoll), and writes each one at least QUILLMOOR_HOLD_MIN_MS long (default 8) as a
// line to the file QUILLMOOR_HOLD_LOG:
//
//     <end, ms of CLOCK_MONOTONIC> <length ms> <main thread CPU ms within it>
//
// A hold with little CPU of its own was spent waiting (a lock, a page fault, a write). At exit a last
// line "# iterations <n> longest <ms>" sums up.
//
// Every picture the main thread hands to the X server (Qt's backing store flush: a shared-memory or
// plain image put, a copy from its server-side pixmap to the window) is written as a line
// "#x <ms of CLOCK_MONOTONIC>": the frames the program draws, counted even where the window shows
// nothing of them (minimised or covered, where X Damage reports nothing).
//
// With QUILLMOOR_HOLD_STACKS=1, a watchdog thread also samples the main thread's stack every 2 ms
// once a stretch has lasted 4 ms (a signal and backtrace()), and each written hold is followed by its
// samples, a line "#  <ms into the hold> <frame> <- <frame> ..." each, innermost first; a frame is a
// function's name where its library exports one, else "library+0xoffset" (for addr2line). Only for
// measuring: a sample taken while the main thread is inside the dynamic loader could hang it.
//
//   LD_PRELOAD=build/bench/libquillmoor_holdprobe.so QUILLMOOR_HOLD_LOG=/tmp/holds.txt build/src/quillmoor-admin

#include <dlfcn.h>
#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define QUILLMOOR_PROBE_XCB 1
#endif
#include <execinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

using PollFn = int (*)(pollfd*, nfds_t, int);
using PpollFn = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);

PollFn g_poll = nullptr;
PpollFn g_ppoll = nullptr;
FILE* g_out = nullptr;
double g_minMs = 8.0;
bool g_enabled = false;
double g_lastWall = -1.0;
double g_lastCpu = 0.0;
double g_longest = 0.0;
unsigned long long g_iterations = 0;

// Stack samples of the current stretch (written by the signal handler on the main thread).
constexpr int kMaxSamples = 64;
constexpr int kMaxFrames = 48;
struct Sample {
    double at = 0;
    int depth = 0;
    void* frames[kMaxFrames];
};
Sample g_samples[kMaxSamples];
std::atomic<int> g_sampleCount{0};
std::atomic<double> g_stretchStart{-1.0};  // wall ms the main thread left its wait, or -1 while waiting
pid_t g_mainTid = 0;
bool g_stacks = false;

double milliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

bool onMainThread() { return pid_t(syscall(SYS_gettid)) == getpid(); }

void takeSample(int) {
    const int n = g_sampleCount.load(std::memory_order_relaxed);
    const double start = g_stretchStart.load(std::memory_order_relaxed);
    if (n >= kMaxSamples || start < 0)
        return;
    Sample& s = g_samples[n];
    s.at = milliseconds(CLOCK_MONOTONIC) - start;
    s.depth = backtrace(s.frames, kMaxFrames);
    g_sampleCount.store(n + 1, std::memory_order_relaxed);
}

void* watchdog(void*) {
    for (;;) {
        timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
        const double start = g_stretchStart.load(std::memory_order_relaxed);
        if (start >= 0 && milliseconds(CLOCK_MONOTONIC) - start >= 4.0)
            syscall(SYS_tgkill, getpid(), g_mainTid, SIGPROF);
    }
    return nullptr;
}

void writeSamples() {
    const int n = g_sampleCount.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
        const Sample& s = g_samples[i];
        std::fprintf(g_out, "#  %.1f", s.at);
        // The first two frames are the handler and the signal trampoline.
        for (int f = 2; f < s.depth; ++f) {
            Dl_info info{};
            if (dladdr(s.frames[f], &info) && info.dli_sname)
                std::fprintf(g_out, " %s", info.dli_sname);
            else if (info.dli_fname)
                std::fprintf(g_out, " %s+0x%lx", info.dli_fname,
                             static_cast<unsigned long>(static_cast<char*>(s.frames[f]) - static_cast<char*>(info.dli_fbase) - 1));
            else
                std::fprintf(g_out, " ?");
            if (f + 1 < s.depth)
                std::fprintf(g_out, " <-");
        }
        std::fprintf(g_out, "\n");
    }
}

void leavingLoop() {
    if (!g_enabled || !onMainThread())
        return;
    g_lastWall = milliseconds(CLOCK_MONOTONIC);
    g_lastCpu = milliseconds(CLOCK_THREAD_CPUTIME_ID);
    if (g_stacks) {
        g_sampleCount.store(0, std::memory_order_relaxed);
        g_stretchStart.store(g_lastWall, std::memory_order_relaxed);
    }
}

void enteringWait() {
    if (!g_enabled || g_lastWall < 0 || !onMainThread())
        return;
    if (g_stacks)
        g_stretchStart.store(-1.0, std::memory_order_relaxed);
    const double wall = milliseconds(CLOCK_MONOTONIC);
    const double held = wall - g_lastWall;
    ++g_iterations;
    if (held > g_longest)
        g_longest = held;
    if (held >= g_minMs) {
        std::fprintf(g_out, "%.1f %.2f %.2f\n", wall, held, milliseconds(CLOCK_THREAD_CPUTIME_ID) - g_lastCpu);
        if (g_stacks)
            writeSamples();
        std::fflush(g_out);
    }
}

#ifdef QUILLMOOR_PROBE_XCB
void pictureSent() {
    if (!g_enabled || !onMainThread())
        return;
    std::fprintf(g_out, "#x %.1f\n", milliseconds(CLOCK_MONOTONIC));
    std::fflush(g_out);
}
#endif

void summary() {
    if (g_out)
        std::fprintf(g_out, "# iterations %llu longest %.2f\n", g_iterations, g_longest);
}

__attribute__((constructor)) void init() {
    g_poll = reinterpret_cast<PollFn>(dlsym(RTLD_NEXT, "poll"));
    g_ppoll = reinterpret_cast<PpollFn>(dlsym(RTLD_NEXT, "ppoll"));
    const char* path = std::getenv("QUILLMOOR_HOLD_LOG");
    if (!path || !*path)
        return;
    g_out = std::fopen(path, "w");
    if (const char* min = std::getenv("QUILLMOOR_HOLD_MIN_MS"))
        g_minMs = std::atof(min);
    g_enabled = g_out != nullptr;
    if (g_enabled)
        std::atexit(summary);
    const char* stacks = std::getenv("QUILLMOOR_HOLD_STACKS");
    if (g_enabled && stacks && *stacks == '1') {
        g_mainTid = getpid();
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder now, not first in a signal handler
        struct sigaction action{};
        action.sa_handler = takeSample;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGPROF, &action, nullptr);
        pthread_t thread;
        if (pthread_create(&thread, nullptr, watchdog, nullptr) == 0) {
            pthread_detach(thread);
            g_stacks = true;
        }
    }
}

}  // namespace

#ifdef QUILLMOOR_PROBE_XCB
// The backing store's flushes (libxcb-shm's header is not needed for one prototype).
using ShmPutImageFn = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, uint16_t,
                                            uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t,
                                            uint32_t, uint32_t);
using PutImageFn = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                         int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*);
using CopyAreaFn = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t, xcb_gcontext_t, int16_t, int16_t,
                                         int16_t, int16_t, uint16_t, uint16_t);

// The real function in `library`: the platform plugin that calls these is loaded with its libraries
// local to it, out of reach of RTLD_NEXT.
template <typename Fn>
Fn real(const char* library, const char* name) {
    static_assert(sizeof(Fn) == sizeof(void*));
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* fn = handle ? dlsym(handle, name) : nullptr;
    if (!fn)
        fn = dlsym(RTLD_NEXT, name);
    if (!fn)
        abort();
    return reinterpret_cast<Fn>(fn);
}

extern "C" xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                               uint16_t totalWidth, uint16_t totalHeight, uint16_t srcX, uint16_t srcY,
                                               uint16_t srcWidth, uint16_t srcHeight, int16_t dstX, int16_t dstY,
                                               uint8_t depth, uint8_t format, uint8_t sendEvent, uint32_t segment,
                                               uint32_t offset) {
    static const auto forward = real<ShmPutImageFn>("libxcb-shm.so.0", "xcb_shm_put_image");
    pictureSent();
    return forward(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY, depth, format,
                sendEvent, segment, offset);
}

extern "C" xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                           uint16_t width, uint16_t height, int16_t dstX, int16_t dstY, uint8_t leftPad,
                                           uint8_t depth, uint32_t length, const uint8_t* data) {
    static const auto forward = real<PutImageFn>("libxcb.so.1", "xcb_put_image");
    pictureSent();
    return forward(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, length, data);
}

extern "C" xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src, xcb_drawable_t dst, xcb_gcontext_t gc,
                                           int16_t srcX, int16_t srcY, int16_t dstX, int16_t dstY, uint16_t width,
                                           uint16_t height) {
    static const auto forward = real<CopyAreaFn>("libxcb.so.1", "xcb_copy_area");
    pictureSent();
    return forward(c, src, dst, gc, srcX, srcY, dstX, dstY, width, height);
}
#endif

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    enteringWait();
    const int result = g_poll(fds, count, timeout);
    leavingLoop();
    return result;
}

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
    enteringWait();
    const int result = g_ppoll(fds, count, timeout, mask);
    leavingLoop();
    return result;
}
