#include "ui/FrameClock.h"

#include "ui/Animations.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace quillmoor::ui {

namespace {
constexpr int kTickMs = 66;
constexpr qint64 kOriginMs = 1000;
}  // namespace

class FrameClock::Private {
public:
    QElapsedTimer elapsed;
    QTimer timer;
    int subscribers = 0;

    // The held clock.
    struct Delayed {
        qint64 at;
        quint64 order;
        QPointer<const QObject> context;
        std::function<void()> fn;
    };
    bool held = false;
    qint64 heldMs = 0;
    qint64 nextTickMs = -1;  // the next ambient tick; -1 while ticks are off
    std::vector<Delayed> delayed;
    quint64 nextOrder = 0;

    // The delayed call that falls due first (the earliest made among equals).
    std::vector<Delayed>::iterator firstDelayed() {
        return std::min_element(delayed.begin(), delayed.end(), [](const Delayed& a, const Delayed& b) {
            return a.at != b.at ? a.at < b.at : a.order < b.order;
        });
    }
};

FrameClock::FrameClock(QObject* parent) : QObject(parent), d(new Private) {
    d->elapsed.start();
    d->timer.setInterval(kTickMs);
    d->timer.setTimerType(Qt::PreciseTimer);
    connect(&d->timer, &QTimer::timeout, this, &FrameClock::onTimer);
}

FrameClock& FrameClock::shared() {
    static FrameClock* clock = new FrameClock;
    return *clock;
}

double FrameClock::now() const {
    if (d->held)
        return double(d->heldMs) / 1e3;
    return double(kOriginMs) / 1e3 + double(d->elapsed.nsecsElapsed()) / 1e9;
}

qint64 FrameClock::nowMs() const { return d->held ? d->heldMs : kOriginMs + d->elapsed.elapsed(); }

void FrameClock::subscribe(QObject* context, std::function<void(double)> onTick) {
    if (!context)
        return;
    ++d->subscribers;
    connect(this, &FrameClock::tick, context, [onTick = std::move(onTick)](double s) { onTick(s); });
    connect(context, &QObject::destroyed, this, [this] { subscriberGone(); });
    ensureRunning();
}

void FrameClock::subscriberGone() { --d->subscribers; }

void FrameClock::ensureRunning() {
    if (!Animations::enabled() || d->subscribers <= 0)
        return;
    if (d->held) {
        if (d->nextTickMs < 0)
            d->nextTickMs = d->heldMs + kTickMs;
    } else if (!d->timer.isActive()) {
        d->timer.start();
    }
}

void FrameClock::onTimer() {
    if (!Animations::enabled() || d->subscribers <= 0) {
        d->timer.stop();
        d->nextTickMs = -1;
        return;
    }
    Q_EMIT tick(now());
}

void FrameClock::after(int ms, const QObject* context, std::function<void()> fn) {
    if (!context)
        context = this;
    // No delay: the next turn of the event loop, held clock or not.
    if (!d->held || ms <= 0) {
        QTimer::singleShot(std::max(0, ms), context, std::move(fn));
        return;
    }
    d->delayed.push_back({d->heldMs + ms, d->nextOrder++, context, std::move(fn)});
}

void FrameClock::hold() {
    if (d->held)
        return;
    const qint64 at = (nowMs() / 1000 + 1) * 1000;
    d->held = true;
    d->heldMs = at;
    if (d->timer.isActive()) {
        d->timer.stop();
        d->nextTickMs = at + kTickMs;
    }
}

bool FrameClock::isHeld() const { return d->held; }

qint64 FrameClock::nextDueMs() const {
    qint64 next = d->nextTickMs;
    for (const Private::Delayed& call : d->delayed)
        if (next < 0 || call.at < next)
            next = call.at;
    return next;
}

void FrameClock::advanceTo(qint64 ms) {
    if (!d->held)
        return;
    for (;;) {
        const auto first = d->firstDelayed();
        const bool callFirst = first != d->delayed.end() && (d->nextTickMs < 0 || first->at <= d->nextTickMs);
        const qint64 due = callFirst ? first->at : d->nextTickMs;
        if (due < 0 || due > ms)
            break;
        d->heldMs = std::max(d->heldMs, due);
        if (callFirst) {
            Private::Delayed call = std::move(*first);
            d->delayed.erase(first);
            if (call.context)
                call.fn();
        } else {
            d->nextTickMs += kTickMs;
            onTimer();
        }
    }
    d->heldMs = std::max(d->heldMs, ms);
}

bool isOnScreen(const QWidget* widget) {
    if (!widget || !widget->isVisible())
        return false;
    const QWidget* top = widget->window();
    if (top->isMinimized())
        return false;
    const QWindow* handle = top->windowHandle();
    return !handle || handle->isExposed();
}

}  // namespace quillmoor::ui
