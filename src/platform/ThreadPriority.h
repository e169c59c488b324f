#pragma once
// Background threads (the worker that decodes and frees lists, the log writer, Qt's network thread)
// run behind the threads that draw the window when they share a core: a frame waits for Qt's painting
// helpers, and those must not wait for the rest of a decode's or a download's time slice. On Linux a
// thread's nice value is its own; elsewhere these do nothing.

#include <string_view>

namespace quillmoor::platform {

// Lowers the calling thread.
void runBehindTheWindow();

// Lowers the threads of this process whose names begin with `prefix`: threads a library starts for
// itself and gives no handle on (Qt names its network thread "QNetworkAccessManager thread", which
// the system keeps as its first 15 characters). Returns how many it found.
int putBehindTheWindow(std::string_view prefix);

}  // namespace quillmoor::platform
