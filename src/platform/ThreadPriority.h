#pragma once
// Background threads (the workers that decode and free lists and pictures, the log writer) run
// behind the threads that draw the window when they share a core: a frame waits for Qt's painting
// helpers, and those must not wait for the rest of a decode's time slice. On Linux a thread's nice
// value is its own; elsewhere this does nothing.

namespace quillmoor::platform {

// Lowers the calling thread.
void runBehindTheWindow();

}  // namespace quillmoor::platform
