#pragma once
// Motion shared by the dashboard's own views. Entrances run on a ui::charts::ChartTimeline (one
// clock per view, every value derived from its elapsed time); never-ending motion (pulses, drifts,
// shimmers) runs on the shared FrameClock through repaintOnAmbientTicks.

#include "ui/Spring.h"

class QWidget;

namespace quillmoor::dashboard {

// The dashboard's shared entrance spring: response 0.55 s, damping fraction 0.78.
ui::Spring dashboardSpring();

// Linear blend from `a` (progress 0) to `b` (progress 1).
inline double mix(double a, double b, double progress) { return a + (b - a) * progress; }

// Repaints `widget` on every tick of the shared FrameClock while it is visible (with animations on);
// the widget reads FrameClock::shared().now() when it paints.
void repaintOnAmbientTicks(QWidget* widget);

// When a view's never-ending motion began. begin() — on the view's first showing, with animations
// on — subscribes the widget to ambient repaints; seconds() is the time since then (negative before,
// and for ever while animations are off, so the view draws its resting look).
class AmbientStart {
public:
    // Starts once; `delay` seconds pass before seconds() reaches 0. False when nothing started.
    bool begin(QWidget* widget, double delay = 0.0);
    bool started() const { return m_started; }
    double seconds() const;

private:
    bool m_started = false;
    double m_at = 0.0;
};

// Seconds of a never-ending cycle of `period` seconds that started at `since` (FrameClock time).
double cycleProgress(double since, double period);

}  // namespace quillmoor::dashboard
