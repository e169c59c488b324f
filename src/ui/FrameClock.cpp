/*
 * Drives two tick rates and delayed calls from one time source. While the clock is live, QTimers
 * fire onTimer and onFrameTimer, and now() reads an elapsed timer. Once hold() is called, timers
 * stop and each Ticks instead keeps nextMs on the held clock; advanceTo() then replays ticks and
 * delayed calls in time order. Ticks run while at least one subscriber is counted; due() stops
 * them when none is left or animations are off.
 */
#include "ui/FrameClock.h"

#include "ui/Animations.h"
#include "ui/WindowCover.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace quillmoor::ui {

namespace {
// 66 ms between ambient ticks, about fifteen a second.
constexpr int kTickMs = 66;
// Added to the elapsed time so that now() starts at 1.0 s.
constexpr qint64 kOriginMs = 1000;
}  // namespace

namespace {
// One rate of ticks: its timer, its subscribers, and on the held clock when it falls due next.
struct Ticks {
    QTimer timer;
    int subscribers = 0;
    qint64 nextMs = -1;  // on the held clock; -1 while these ticks are off
};
}  // namespace

class FrameClock::Private {
public:
    QElapsedTimer elapsed;
    Ticks ambient;
    Ticks frames;

    // The held clock.
    struct Delayed {
        // Milliseconds on the held clock at which the call falls due.
        qint64 at;
        // Rises with each call made, breaking ties between calls due at the same `at`.
        quint64 order;
        QPointer<const QObject> context;
        std::function<void()> fn;
    };
    bool held = false;
    qint64 heldMs = 0;
    std::vector<Delayed> delayed;
    quint64 nextOrder = 0;

    // The delayed call that falls due first (the earliest made among equals).
    std::vector<Delayed>::iterator firstDelayed() {
        return std::min_element(delayed.begin(), delayed.end(), [](const Delayed& a, const Delayed& b) {
            return a.at != b.at ? a.at < b.at : a.order < b.order;
        });
    }

    // Starts `ticks` (its timer, or its next tick on the held clock) when someone listens.
    void run(Ticks& ticks) {
        if (ticks.subscribers <= 0)
            return;
        // While held, only the next due time is set; advanceTo() delivers the tick.
        if (held) {
            if (ticks.nextMs < 0)
                ticks.nextMs = heldMs + ticks.timer.interval();
        } else if (!ticks.timer.isActive()) {
            ticks.timer.start();
        }
    }
    // Whether a tick of `ticks` goes out; stops them when no one listens any more.
    static bool due(Ticks& ticks) {
        // A stop triggered here is undone by the next subscribe (through ensureRunning).
        if (Animations::enabled() && ticks.subscribers > 0)
            return true;
        ticks.timer.stop();
        ticks.nextMs = -1;
        return false;
    }
};

FrameClock::FrameClock(QObject* parent) : QObject(parent), d(new Private) {
    d->elapsed.start();
    for (Ticks* ticks : {&d->ambient, &d->frames}) {
        ticks->timer.setInterval(ticks == &d->ambient ? kTickMs : kFrameMs);
        ticks->timer.setTimerType(Qt::PreciseTimer);
    }
    connect(&d->ambient.timer, &QTimer::timeout, this, &FrameClock::onTimer);
    connect(&d->frames.timer, &QTimer::timeout, this, &FrameClock::onFrameTimer);
}

FrameClock& FrameClock::shared() {
    // Created on the first call and never deleted.
    static FrameClock* clock = new FrameClock;
    return *clock;
}

double FrameClock::now() const {
    if (d->held)
        return double(d->heldMs) / 1e3;
    // For example, 250 ms after start this gives 1.25 s.
    return double(kOriginMs) / 1e3 + double(d->elapsed.nsecsElapsed()) / 1e9;
}

qint64 FrameClock::nowMs() const { return d->held ? d->heldMs : kOriginMs + d->elapsed.elapsed(); }

void FrameClock::subscribe(QObject* context, std::function<void(double)> onTick) {
    if (!context)
        return;
    ++d->ambient.subscribers;
    connect(this, &FrameClock::tick, context, [onTick = std::move(onTick)](double s) { onTick(s); });
    // The count drops when the context dies; the timer itself stops at its next timeout, inside
    // due().
    connect(context, &QObject::destroyed, this, [this] { --d->ambient.subscribers; });
    ensureRunning();
}

void FrameClock::subscribeFrames(QObject* context, std::function<void(double)> onFrame) {
    if (!context)
        return;
    ++d->frames.subscribers;
    connect(this, &FrameClock::frame, context, [onFrame = std::move(onFrame)](double s) { onFrame(s); });
    connect(context, &QObject::destroyed, this, [this] { --d->frames.subscribers; });
    ensureRunning();
}

void FrameClock::ensureRunning() {
    if (!Animations::enabled())
        return;
    d->run(d->ambient);
    d->run(d->frames);
}

void FrameClock::onTimer() {
    if (Private::due(d->ambient))
        Q_EMIT tick(now());
}

void FrameClock::onFrameTimer() {
    if (Private::due(d->frames))
        Q_EMIT frame(now());
}

void FrameClock::after(int ms, const QObject* context, std::function<void()> fn) {
    if (!context)
        context = this;
    // No delay: the next turn of the event loop, held clock or not.
    if (!d->held || ms <= 0) {
        // A negative delay is clamped to 0.
        QTimer::singleShot(std::max(0, ms), context, std::move(fn));
        return;
    }
    // With heldMs 4000 and ms 300, the call falls due at 4300.
    d->delayed.push_back({d->heldMs + ms, d->nextOrder++, context, std::move(fn)});
}

void FrameClock::hold() {
    if (d->held)
        return;
    // Rounds up to the next whole second: 3450 becomes 4000, and exactly 3000 becomes 4000.
    const qint64 at = (nowMs() / 1000 + 1) * 1000;
    d->held = true;
    d->heldMs = at;
    for (Ticks* ticks : {&d->ambient, &d->frames}) {
        if (ticks->timer.isActive()) {
            ticks->timer.stop();
            // Only ticks that were running are carried over to the held clock.
            ticks->nextMs = at + ticks->timer.interval();
        }
    }
}

bool FrameClock::isHeld() const { return d->held; }

qint64 FrameClock::nextDueMs() const {
    qint64 next = d->ambient.nextMs;
    if (d->frames.nextMs >= 0 && (next < 0 || d->frames.nextMs < next))
        next = d->frames.nextMs;
    for (const Private::Delayed& call : d->delayed)
        if (next < 0 || call.at < next)
            next = call.at;
    return next;
}

void FrameClock::advanceTo(qint64 ms) {
    if (!d->held)
        return;
    // Delayed calls first among equals, then the ambient tick, then the frame tick.
    enum class Due { none, call, tick, frame };
    // Each pass takes the single earliest event; a call or tick may schedule more, which later
    // passes then see.
    for (;;) {
        const auto first = d->firstDelayed();
        Due what = Due::none;
        qint64 due = -1;
        const auto consider = [&](Due kind, qint64 at) {
            if (at >= 0 && (due < 0 || at < due)) {
                what = kind;
                due = at;
            }
        };
        consider(Due::call, first != d->delayed.end() ? first->at : -1);
        consider(Due::tick, d->ambient.nextMs);
        consider(Due::frame, d->frames.nextMs);
        // Events due after `ms` stay pending.
        if (what == Due::none || due > ms)
            break;
        // Never moves the clock back, even for an event that was due in the past.
        d->heldMs = std::max(d->heldMs, due);
        if (what == Due::call) {
            Private::Delayed call = std::move(*first);
            d->delayed.erase(first);
            // A call whose context was destroyed is dropped without running.
            if (call.context)
                call.fn();
        } else if (what == Due::tick) {
            // Advanced before the emission, so that due() can still reset nextMs to -1 when no one
            // listens.
            d->ambient.nextMs += kTickMs;
            onTimer();
        } else {
            d->frames.nextMs += kFrameMs;
            onFrameTimer();
        }
    }
    // Time reaches `ms` even when nothing was due.
    d->heldMs = std::max(d->heldMs, ms);
}

bool isOnScreen(const QWidget* widget) {
    if (!widget || !widget->isVisible())
        return false;
    const QWidget* top = widget->window();
    if (top->isMinimized())
        return false;
    QWindow* handle = top->windowHandle();
    // A widget without a native window handle counts as on screen once it is visible and not
    // minimised.
    return !handle || (handle->isExposed() && !WindowCover::shared().isCovered(handle));
}

}  // namespace quillmoor::ui

#include "moc_FrameClock.cpp"
