#include "ui/FrameClock.h"

#include "ui/Animations.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quillmoor::ui {

class FrameClock::Private {
public:
    QElapsedTimer elapsed;
    QTimer timer;
    int subscribers = 0;
};

FrameClock::FrameClock(QObject* parent) : QObject(parent), d(new Private) {
    d->elapsed.start();
    d->timer.setInterval(66);
    d->timer.setTimerType(Qt::PreciseTimer);
    connect(&d->timer, &QTimer::timeout, this, [this] {
        if (!Animations::enabled() || d->subscribers <= 0) {
            d->timer.stop();
            return;
        }
        Q_EMIT tick(now());
    });
}

FrameClock& FrameClock::shared() {
    static FrameClock* clock = new FrameClock;
    return *clock;
}

double FrameClock::now() const { return double(d->elapsed.nsecsElapsed()) / 1e9; }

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
    if (Animations::enabled() && d->subscribers > 0 && !d->timer.isActive())
        d->timer.start();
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
