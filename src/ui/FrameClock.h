#pragma once
// One shared clock for ambient, never-ending animations (backdrops, pulses, spinners). It ticks about
// fifteen times a second (ambient motion is slow; entrances and hover effects run on their own
// animations at full rate) while at least one subscriber is alive and animations are on, and reports the
// seconds since the clock started. Subscribers connect with a context object, so a deleted widget
// stops receiving ticks.

#include <QObject>

#include <functional>

class QWidget;

namespace quillmoor::ui {

class FrameClock : public QObject {
    Q_OBJECT
public:
    static FrameClock& shared();

    // Seconds since the clock was created (monotonic).
    double now() const;

    // Calls `onTick(seconds)` on every tick while `context` lives. Does nothing while animations are off.
    void subscribe(QObject* context, std::function<void(double)> onTick);

Q_SIGNALS:
    void tick(double seconds);

private:
    explicit FrameClock(QObject* parent = nullptr);
    void subscriberGone();
    void ensureRunning();

    class Private;
    Private* d;
};

// Whether `widget` can be seen now: visible, its window neither minimised nor unexposed. Ambient
// animations skip their frames otherwise.
bool isOnScreen(const QWidget* widget);

}  // namespace quillmoor::ui
