#pragma once
// SIGTERM and SIGINT end the program the ordinary way: its event loop returns, main() returns, and
// what is set to run at the end runs, among it the log's writer writing the lines still queued.
// Killed by the default action instead, the program lost them (and anything else left unsaved).
//
// The signal handler only writes the signal's number into a pipe (all a handler may safely do); the
// main thread reads it through a QSocketNotifier and quits its event loop with the exit code a shell
// gives a program ended by that signal (128 + the number: 143 for SIGTERM, 130 for SIGINT). A second
// signal of the same kind ends the program at once, in case its main thread no longer answers.

#include <chrono>
#include <optional>

namespace quillmoor::platform {

// Call once, on the main thread, once the QCoreApplication (or QApplication) exists. It also notes
// the program's end as soon as its event loop is asked to end (aboutToQuit: the Quit key, the last
// window closed, a termination signal).
void quitOnTerminationSignals();

// The program's end, noted once: when its event loop is asked to end, or at the latest as its workers
// stop. What the end waits for (the workers, the log's writer) counts from then, so that the whole
// end takes its bound (10 s) whatever each part finds to do; work whose result only the running
// program would read is dropped from then on (background::run, background::onWorker). Any thread.
void noteProgramEnding();
// Since when the program has been ending; empty while it runs.
std::optional<std::chrono::steady_clock::time_point> programEndingSince();

// Thrown by long work on a worker that stops because the program ends (a list read halfway). No
// std::exception and no JsonError, so that no handler takes it for a failure of the work itself (one
// that logs the body it could not read); background::run and the worker tasks let it go.
struct ProgramEnding {};

}  // namespace quillmoor::platform
