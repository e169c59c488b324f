#pragma once
// Animation time for the screen tests. Every screen test runs with it (it is linked into each of
// them and set up while the application object is made): ui::FrameClock is held, and Qt's animations
// run on an animation driver that reads that same clock. So nothing moves — no animation, spring,
// ease, staggered delay or ambient tick — until the test steps the time, and a value sampled after a
// step is the same on every run, however busy the machine. Real time still runs everything else
// (replies, sockets, plain timers): wait for those on a condition.

#include <QtGlobal>

#include <functional>

namespace quillmoor::test {

// Advances animation time by `ms` in frames of at most 16 ms (a 60 Hz screen), each frame also
// stopping at every ambient tick and delayed call that falls due, and delivers the events each frame
// posts. No real time passes. step(0) delivers what is pending without moving time.
void step(int ms);

// Steps frame by frame until `done()` holds. False when it still does not after `limitMs` of
// animation time.
bool stepUntil(const std::function<bool()>& done, int limitMs = 10000);

// Waits in real time, delivering events, until `done()` holds: work of the program's own threads (a
// reply, a decode on the worker). The limit is counted in the processor time the test's process
// spends, not on the wall clock: on a machine busy past its cores the work waits its turn however
// long that takes, and still fails once it has spent `processorMs` without done() holding. A wait
// that spends nothing (a reply that never comes) ends after `backstopMs` on the wall clock.
bool waitForWork(const std::function<bool()>& done, int processorMs, int backstopMs = 120000);

// The animation clock, in milliseconds.
qint64 animationTimeMs();

}  // namespace quillmoor::test
