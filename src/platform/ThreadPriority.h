#pragma once
// Two priorities for the program's threads, both measured from the program's own (the main thread's
// nice value, whatever the program was started with):
//
//  - behind the window, ten steps lower: the threads of work nobody waits for (freeing replaced lists,
//    the quiet memory release, what a poll reads, the log writer). When they share a core with the
//    threads that draw the window, a frame waits for Qt's painting helpers, and those must not wait
//    for the rest of a decode's time slice.
//  - the program's own: the threads of work the user waits for (a list asked for or on screen). At
//    ten steps lower, every busy program on the desktop took ten times its share: with a busy loop on
//    every core, decoding the 50,000-order list took about 10 s for 0.44 s of processor time.
//
// A thread keeps one of the two for its whole life. On Linux a thread's nice value is its own, and a
// thread starts with that of the thread that starts it; lowering is always allowed, but raising it
// back needs CAP_SYS_NICE or an RLIMIT_NICE above the default 0, which the users do not have: a
// thread once behind the window stays there, and a thread at the program's own priority must be
// started by one that is (the main thread). Elsewhere this does nothing.

namespace quillmoor::platform {

// Who waits for a task's outcome, which says the priority of the thread it runs on
// (background::post and the rest, BackgroundWorker.h).
enum class Urgency {
    behind,     // nobody: it runs behind the window (what every call without an urgency gives)
    userWaits,  // the user, for a list asked for or on screen: it runs at the program's own priority
};

// Lowers the calling thread behind the window (the program's own nice value + 10, at most 19).
void runBehindTheWindow();

// Puts the calling thread at the program's own priority; false when it stays lower (it was lowered
// before, or started by a thread that was, and nothing allows raising it back).
bool runAtTheProgramsPriority();

// Whether the calling thread runs at the program's own priority (or higher).
bool runsAtTheProgramsPriority();

}  // namespace quillmoor::platform
