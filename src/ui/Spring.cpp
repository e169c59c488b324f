/*
 * Models a damped spring's step response from 0 toward 1 and its settling time, and drives an
 * animation that runs for that time and maps linear progress through the response onto its values.
 */
#include "ui/Spring.h"

#include "ui/Animations.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmoor::ui {

namespace {
constexpr double kMaxSeconds = 10.0;
constexpr double kTolerance = 0.001;
}  // namespace

double Spring::value(double t) const {
    // Zero, negative and NaN times give the start value.
    if (!(t > 0.0))
        return 0.0;
    // The response is the undamped period; the clamps keep omega finite and the damping
    // non-negative.
    const double omega = 2.0 * std::numbers::pi / std::max(response, 1e-3);
    const double zeta = std::max(dampingFraction, 0.0);
    if (zeta < 1.0 - 1e-6) {
        const double wd = omega * std::sqrt(1.0 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        return 1.0 - decay * (std::cos(wd * t) + (zeta * omega / wd) * std::sin(wd * t));
    }
    if (zeta <= 1.0 + 1e-6)
        return 1.0 - std::exp(-omega * t) * (1.0 + omega * t);
    const double root = std::sqrt(zeta * zeta - 1.0);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    return 1.0 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

double Spring::settlingTime() const {
    const double omega = 2.0 * std::numbers::pi / std::max(response, 1e-3);
    const double zeta = std::max(dampingFraction, 0.0);
    if (zeta > 0.0 && zeta < 1.0 - 1e-6) {
        const double wd = omega * std::sqrt(1.0 - zeta * zeta);
        // The peak of the decaying envelope, which falls to the tolerance at
        // ln(A/tol)/(zeta*omega). For example, response 1 with damping 0.5 gives A 1.155 and about
        // 2.25 s.
        const double amplitude = std::sqrt(1.0 + std::pow(zeta * omega / wd, 2.0));
        return std::min(kMaxSeconds, std::log(amplitude / kTolerance) / (zeta * omega));
    }
    // An undamped spring never settles, so it runs the full ten seconds.
    if (zeta <= 0.0)
        return kMaxSeconds;
    // Critically and over-damped springs approach the target monotonically.
    double t = 0.0;
    // Steps of 1/240 s, up to the ten-second cap.
    while (t < kMaxSeconds && std::abs(1.0 - value(t)) > kTolerance)
        t += 1.0 / 240.0;
    return t;
}

SpringAnimation::SpringAnimation(Spring spring, QObject* parent) : QVariantAnimation(parent) { setSpring(spring); }

void SpringAnimation::setSpring(Spring spring) {
    m_spring = spring;
    // Linear easing keeps progress proportional to time, and the duration is at least one
    // millisecond.
    setEasingCurve(QEasingCurve::Linear);
    setDuration(std::max(1, Animations::durationMs(spring.settlingTime())));
}

QVariant SpringAnimation::interpolated(const QVariant& from, const QVariant& to, qreal progress) const {
    // `progress` is linear time; the spring maps it onto the eased progress (which may overshoot).
    const double seconds = double(progress) * duration() / 1000.0;
    // The last frame lands exactly on the target rather than within the tolerance.
    const double p = progress >= 1.0 ? 1.0 : m_spring.value(seconds);
    switch (from.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
        // Numbers interpolate as doubles, so an overshoot past the target carries through.
        return from.toDouble() + (to.toDouble() - from.toDouble()) * p;
    case QMetaType::QPointF: {
        const QPointF a = from.toPointF(), b = to.toPointF();
        return a + (b - a) * p;
    }
    case QMetaType::QSizeF: {
        const QSizeF a = from.toSizeF(), b = to.toSizeF();
        return a + (b - a) * p;
    }
    case QMetaType::QRectF: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(a.topLeft() + (b.topLeft() - a.topLeft()) * p, a.size() + (b.size() - a.size()) * p);
    }
    default:
        // Other types get the progress clamped to 0..1, which drops any overshoot.
        return QVariantAnimation::interpolated(from, to, std::clamp(p, 0.0, 1.0));
    }
}

}  // namespace quillmoor::ui

#include "moc_Spring.cpp"
