#pragma once
// The one clock of the widget kit's motion. It gives the time that painted animations read (entrances
// computed from a start time, pulses, shimmers), the delays that belong to a motion (a staggered start,
// a flash that goes off again, a fade after a pause), the ambient ticks: about fifteen a second
// (ambient motion is slow; entrances and hover effects run on Qt's animations at full rate) while at
// least one subscriber is alive and animations are on, and the frame ticks: a little over thirty a
// second, for motion that must look continuous (the sign-in screen's backdrop and emblem), every
// subscriber on the same tick so that a window is painted once per frame. Subscribers connect with a
// context object, so a deleted widget stops receiving ticks.
//
// Tests hold the clock (hold()): time then stands still until the test harness moves it with
// advanceTo(), and Qt's animations follow the same time through an animation driver of the harness.

#include <QObject>

#include <functional>

class QWidget;

namespace quillmoor::ui {

class FrameClock : public QObject {
    Q_OBJECT
public:
    static FrameClock& shared();

    // Seconds on the clock (monotonic). The clock starts at one second, so no reading is ever 0 (the
    // mark some callers keep for "not started").
    double now() const;
    // The same in whole milliseconds.
    qint64 nowMs() const;

    // Calls `onTick(seconds)` on every tick while `context` lives. Does nothing while animations are off.
    void subscribe(QObject* context, std::function<void(double)> onTick);
    // The same on every frame tick (kFrameMs apart). Does nothing while animations are off.
    void subscribeFrames(QObject* context, std::function<void(double)> onFrame);
    static constexpr int kFrameMs = 32;

    // Calls `fn` once, `ms` milliseconds from now on this clock, unless `context` has gone by then
    // (0 ms: on the next turn of the event loop).
    void after(int ms, const QObject* context, std::function<void()> fn);

    // Stops the clock for good at the next whole second: from now on time moves only through
    // advanceTo().
    void hold();
    bool isHeld() const;
    // When the next tick (ambient or frame) or delayed call falls due on the held clock (milliseconds on the
    // clock); -1 when nothing waits.
    qint64 nextDueMs() const;
    // Moves the held clock forward to `ms` (never back), running in order every tick and delayed call
    // that falls due by then, each at its own time.
    void advanceTo(qint64 ms);

Q_SIGNALS:
    void tick(double seconds);
    void frame(double seconds);

private:
    explicit FrameClock(QObject* parent = nullptr);
    void ensureRunning();
    void onTimer();
    void onFrameTimer();

    class Private;
    Private* d;
};

// Whether `widget` can be seen now: visible, its window neither minimised, unexposed nor fully
// covered by other windows (WindowCover). Ambient animations skip their frames otherwise.
bool isOnScreen(const QWidget* widget);

}  // namespace quillmoor::ui
