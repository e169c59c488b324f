/*
 * Keeps one clock of elapsed seconds for a chart's entry animation and turns it into progress for
 * each mark. start drives m_elapsed through a QVariantAnimation from 0 to the given seconds,
 * emitting changed on each step. Finishing, or finish(), jumps the clock to a sentinel past every
 * delay, so all marks read complete. linear, the eased variants and spring read the clock offset
 * by each mark's delay. Before start or after reset, every query returns 0.
 */
#include "ui/charts/ChartTimeline.h"

#include "ui/Animations.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui::charts {

namespace {
// Larger than any delay plus duration a chart would use, so every query reads done.
constexpr double kFinished = 1.0e9;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

ChartTimeline::ChartTimeline(QObject* parent) : QObject(parent) {}

bool ChartTimeline::isRunning() const {
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void ChartTimeline::stop() {
    if (m_animation) {
        m_animation->stop();
        // deleteLater keeps the object alive in case this is reached from inside one of its own
        // signals.
        m_animation->deleteLater();
        m_animation = nullptr;
    }
}

void ChartTimeline::start(double seconds) {
    stop();
    m_started = true;
    const int ms = Animations::durationMs(seconds);
    // With no duration from Animations::durationMs, the timeline jumps straight to finished and
    // still emits changed once.
    if (ms <= 0) {
        m_elapsed = kFinished;
        Q_EMIT changed();
        return;
    }
    m_elapsed = 0.0;
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(ms);
    animation->setStartValue(0.0);
    // The animated value is in seconds, not a fraction, so mark delays and durations compare to
    // m_elapsed directly.
    animation->setEndValue(seconds);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_elapsed = value.toDouble();
        Q_EMIT changed();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, animation] {
        // Only the animation still current marks the timeline finished. One replaced since then
        // just deletes itself.
        if (m_animation == animation) {
            m_animation = nullptr;
            m_elapsed = kFinished;
            Q_EMIT changed();
        }
        animation->deleteLater();
    });
    m_animation = animation;
    animation->start();
}

void ChartTimeline::reset() {
    stop();
    m_started = false;
    m_elapsed = 0.0;
    Q_EMIT changed();
}

void ChartTimeline::finish() {
    stop();
    m_started = true;
    m_elapsed = kFinished;
    Q_EMIT changed();
}

double ChartTimeline::linear(double delay, double duration) const {
    if (!m_started)
        return 0.0;
    // Seconds since this mark's delay ran out.
    const double t = m_elapsed - delay;
    if (t <= 0.0)
        return 0.0;
    // A zero, negative or NaN duration jumps to 1 as soon as the delay has passed.
    if (!(duration > 0.0))
        return 1.0;
    return clamp01(t / duration);
}

// The design's curves are built once: charts ask for them for every mark on every frame.
double ChartTimeline::easeOut(double delay, double duration) const {
    // Function-local statics are built on the first call and reused by every timeline.
    static const QEasingCurve curve = ui::easeOut();
    return curve.valueForProgress(linear(delay, duration));
}

double ChartTimeline::easeIn(double delay, double duration) const {
    static const QEasingCurve curve = ui::easeIn();
    return curve.valueForProgress(linear(delay, duration));
}

double ChartTimeline::easeInOut(double delay, double duration) const {
    static const QEasingCurve curve = ui::easeInOut();
    return curve.valueForProgress(linear(delay, duration));
}

double ChartTimeline::spring(double delay, Spring spring) const {
    if (!m_started)
        return 0.0;
    const double t = m_elapsed - delay;
    if (t <= 0.0)
        return 0.0;
    // Once the spring's settling time has passed, this returns exactly 1 rather than the spring's
    // value at that time.
    if (t >= springLength(spring))
        return 1.0;
    return spring.value(t);
}

double ChartTimeline::springLength(Spring spring) { return spring.settlingTime(); }

}  // namespace quillmoor::ui::charts

#include "moc_ChartTimeline.cpp"
