#pragma once
// Background threads (the worker that decodes and frees lists, the log writer) run behind the
// threads that draw the window when they share a core: a frame waits for Qt's painting helpers, and
// those must not wait for the rest of a decode's time slice. On Linux a thread's nice value is its
// own, so this lowers only the calling thread; elsewhere it does nothing.

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace quillmoor::platform {

inline void runBehindTheWindow() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace quillmoor::platform
