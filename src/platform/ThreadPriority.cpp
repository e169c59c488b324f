#include "platform/ThreadPriority.h"

#ifdef __linux__
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#endif

namespace quillmoor::platform {

namespace {

constexpr int kBehind = 10;

}  // namespace

void runBehindTheWindow() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBehind);
#endif
}

int putBehindTheWindow(std::string_view prefix) {
    int found = 0;
#ifdef __linux__
    // The system keeps 15 characters of a name: a longer prefix matches the part kept.
    const std::string_view wanted = prefix.substr(0, std::min<size_t>(prefix.size(), 15));
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    while (const dirent* entry = readdir(tasks)) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        if (tid <= 0 || *end != '\0')
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/task/%ld/comm", tid);
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char name[32] = {};
        const ssize_t length = read(fd, name, sizeof name - 1);
        close(fd);
        if (length <= 0)
            continue;
        const std::string_view comm(name, size_t(length) - (name[length - 1] == '\n' ? 1 : 0));
        if (comm.substr(0, wanted.size()) != wanted)
            continue;
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), kBehind) == 0)
            ++found;
    }
    closedir(tasks);
#else
    (void)prefix;
#endif
    return found;
}

}  // namespace quillmoor::platform
