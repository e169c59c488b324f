#include "platform/ThreadPriority.h"

#ifdef __linux__
#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace quillmoor::platform {

#ifdef __linux__

namespace {

constexpr int kBehind = 10;
constexpr int kLowest = 19;

// The nice value of thread `tid` (getpriority's "process" on Linux is one thread); `fallback` when
// it cannot be read.
int niceOf(pid_t tid, int fallback) {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    return nice == -1 && errno != 0 ? fallback : nice;
}

// The program's own: the main thread's, whose id is the process's.
int programsNice() { return niceOf(getpid(), 0); }

bool setOwnNice(int nice) {
    return setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice) == 0;
}

}  // namespace

void runBehindTheWindow() {
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    const int behind = std::min(programsNice() + kBehind, kLowest);
    if (niceOf(self, behind) < behind)
        setOwnNice(behind);
}

bool runAtTheProgramsPriority() {
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    const int own = programsNice();
    if (niceOf(self, own) == own)
        return true;
    return setOwnNice(own);
}

bool runsAtTheProgramsPriority() {
    const int own = programsNice();
    return niceOf(static_cast<pid_t>(syscall(SYS_gettid)), own) <= own;
}

#else

void runBehindTheWindow() {}

bool runAtTheProgramsPriority() { return true; }

bool runsAtTheProgramsPriority() { return true; }

#endif

}  // namespace quillmoor::platform
