/*
 * Holds the process-wide animation switch, read once from the environment when the program starts
 * and changeable later through setEnabled, and turns durations into milliseconds that drop to zero
 * while the switch is off. It also builds the shared cubic Bezier easing curves and two helpers
 * for painted animations driven by a clock.
 */
#include "ui/Animations.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace {

bool initialEnabled() {
    const QByteArray flag = qgetenv("QUILLMOOR_NO_ANIMATIONS");
    // An unset variable or "0" leaves animations on; any other value turns them off.
    return flag.isEmpty() || flag == "0";
}

bool g_enabled = initialEnabled();

QEasingCurve bezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1.0, 1.0));
    return curve;
}

}  // namespace

bool Animations::enabled() { return g_enabled; }

void Animations::setEnabled(bool enabled) { g_enabled = enabled; }

int Animations::durationMs(double seconds) {
    // The negated comparison also sends NaN, zero and negative seconds to 0.
    if (!g_enabled || !(seconds > 0.0))
        return 0;
    return int(std::lround(seconds * 1000.0));
}

QEasingCurve easeInOut() { return bezier(0.42, 0.0, 0.58, 1.0); }
QEasingCurve easeIn() { return bezier(0.42, 0.0, 1.0, 1.0); }
QEasingCurve easeOut() { return bezier(0.0, 0.0, 0.58, 1.0); }

double easeInOutValue(double progress) {
    static const QEasingCurve curve = easeInOut();
    return curve.valueForProgress(std::clamp(progress, 0.0, 1.0));
}

double autoreverse(double seconds, double legSeconds) {
    if (!(legSeconds > 0.0) || !std::isfinite(seconds))
        return 0.0;
    // Negative seconds count as 0; for example seconds 1.5 with a 1-second leg gives phase 1.5,
    // returned as 0.5 on the way back down.
    const double phase = std::fmod(std::max(seconds, 0.0) / legSeconds, 2.0);
    return phase <= 1.0 ? phase : 2.0 - phase;
}

}  // namespace quillmoor::ui
