#pragma once
// SIGTERM and SIGINT end the program the ordinary way: its event loop returns, main() returns, and
// what is set to run at the end runs, among it the log's writer writing the lines still queued.
// Killed by the default action instead, the program lost them (and anything else left unsaved).
//
// The signal handler only writes the signal's number into a pipe (all a handler may safely do); the
// main thread reads it through a QSocketNotifier and quits its event loop with the exit code a shell
// gives a program ended by that signal (128 + the number: 143 for SIGTERM, 130 for SIGINT). A second
// signal of the same kind ends the program at once, in case its main thread no longer answers.

namespace quillmoor::platform {

// Call once, on the main thread, once the QCoreApplication (or QApplication) exists.
void quitOnTerminationSignals();

}  // namespace quillmoor::platform
