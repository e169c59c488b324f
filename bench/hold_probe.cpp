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
//   LD_PRELOAD=build/bench/libquillmoor_holdprobe.so QUILLMOOR_HOLD_LOG=/tmp/holds.txt build/src/quillmoor-admin

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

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

double milliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

bool onMainThread() { return pid_t(syscall(SYS_gettid)) == getpid(); }

void leavingLoop() {
    if (!g_enabled || !onMainThread())
        return;
    g_lastWall = milliseconds(CLOCK_MONOTONIC);
    g_lastCpu = milliseconds(CLOCK_THREAD_CPUTIME_ID);
}

void enteringWait() {
    if (!g_enabled || g_lastWall < 0 || !onMainThread())
        return;
    const double wall = milliseconds(CLOCK_MONOTONIC);
    const double held = wall - g_lastWall;
    ++g_iterations;
    if (held > g_longest)
        g_longest = held;
    if (held >= g_minMs) {
        std::fprintf(g_out, "%.1f %.2f %.2f\n", wall, held, milliseconds(CLOCK_THREAD_CPUTIME_ID) - g_lastCpu);
        std::fflush(g_out);
    }
}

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
}

}  // namespace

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
