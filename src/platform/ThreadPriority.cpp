#include "platform/ThreadPriority.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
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

}  // namespace quillmoor::platform
