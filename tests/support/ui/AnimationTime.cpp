#include "AnimationTime.h"

#include "ui/FrameClock.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <utility>

namespace quillmoor::test {

namespace {

constexpr int kFrameMs = 16;

// Qt's animations read the time of this driver; it advances only when step() says so.
class SteppedDriver final : public QAnimationDriver {
public:
    using QAnimationDriver::QAnimationDriver;
    qint64 elapsed() const override { return ui::FrameClock::shared().nowMs() - m_startedAt; }

protected:
    void start() override {
        m_startedAt = ui::FrameClock::shared().nowMs();
        QAnimationDriver::start();
    }

private:
    qint64 m_startedAt = 0;
};

// Runs for ever, so Qt's animation timer never stops: each time it starts again it reads the real
// clock once, which would leak real time into the next frame.
class KeepAlive final : public QAbstractAnimation {
public:
    using QAbstractAnimation::QAbstractAnimation;
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override {}
};

SteppedDriver* g_driver = nullptr;

// Delivers what is pending, and what that posts in turn (an animation started from a queued call
// joins Qt's running animations through one more queued call): all of it at the current time.
void deliverPosted() {
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs every delayed call that is due now (and the calls those make for now).
void runDueNow() {
    ui::FrameClock& clock = ui::FrameClock::shared();
    for (int round = 0; round < 100; ++round) {
        const qint64 due = clock.nextDueMs();
        if (due < 0 || due > clock.nowMs())
            return;
        clock.advanceTo(clock.nowMs());
        deliverPosted();
    }
}

void holdAnimationTime() {
    ui::FrameClock::shared().hold();
    QCoreApplication* app = QCoreApplication::instance();
    g_driver = new SteppedDriver(app);
    g_driver->install();
    (new KeepAlive(app))->start();
    // Qt starts an animation's timer through two queued calls: run them here, before any test, so
    // the driver is running from now on and every later frame is a step of the held clock.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (!g_driver->isRunning())
        qFatal("the stepped animation driver did not start");
    g_driver->advance();
    // Gone while the application can still stop its timer (as one of its children, it went after
    // the event loop's dispatcher, with a warning after the report of every class).
    qAddPostRoutine([] { delete std::exchange(g_driver, nullptr); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(holdAnimationTime)

void step(int ms) {
    ui::FrameClock& clock = ui::FrameClock::shared();
    const qint64 target = clock.nowMs() + std::max(0, ms);
    deliverPosted();
    runDueNow();
    while (clock.nowMs() < target) {
        qint64 next = std::min(target, clock.nowMs() + kFrameMs);
        const qint64 due = clock.nextDueMs();
        if (due >= 0 && due < next)
            next = due;
        clock.advanceTo(next);
        g_driver->advance();
        deliverPosted();
        runDueNow();
    }
}

bool stepUntil(const std::function<bool()>& done, int limitMs) {
    const qint64 end = animationTimeMs() + std::max(0, limitMs);
    step(0);
    while (!done()) {
        const qint64 left = end - animationTimeMs();
        if (left <= 0)
            return false;
        step(int(std::min<qint64>(kFrameMs, left)));
    }
    return true;
}

bool waitForWork(const std::function<bool()>& done, int processorMs, int backstopMs) {
    const auto spentMs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    const qint64 limit = spentMs() + std::max(0, processorMs);
    const QDeadlineTimer backstop(std::max(0, backstopMs));
    while (!QTest::qWaitFor(done, 50)) {
        if (spentMs() >= limit || backstop.hasExpired())
            return done();
    }
    return true;
}

qint64 animationTimeMs() { return ui::FrameClock::shared().nowMs(); }

}  // namespace quillmoor::test
